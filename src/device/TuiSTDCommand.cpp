/*
 * Opens the driver channel when the mouse arrives and closes it when it goes. Events from
 * FHIDEvent restart one timer, and its tick, StartMonitorDevice, opens the channel anew, sends the
 * initialisation block and starts the readers that feed OnDataReceived. Nothing is opened until
 * SetDeviceInitData has stored a block. Beside this, the code compares hardware ids with the
 * configured lists and runs a helper program that installs or removes the access rule.
 */
#include "device/TuiSTDCommand.h"

#include "common/DebugLog.h"
#include "common/ProgramFolder.h"
#include "device/TuiHIDEvent.h"
#include "device/UdevPresence.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX has the program declare environ itself; RunAndWait passes it on so that the helper gets
// this process's environment.
extern char** environ;

namespace zrv {

namespace {

bool InList(const std::vector<std::string>& list, const std::vector<std::string>& ids) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& entry) { return SameHardwareId(entry, id); });
    });
}

// Runs `command` (no shell) and waits; its exit status, or 128 + signal; -errno when it could
// not start.
int RunAndWait(const std::vector<std::string>& command) {
    if (command.empty()) {
        return -EINVAL;
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] must be a path, as posix_spawn does not search PATH. Errors come back as its return
    // value, not in errno, so a missing program gives -ENOENT.
    const int started = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (started != 0) {
        return -started;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -errno;
        }
    }
    // Exit status 3 gives 3; an end by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

// The 1500 ms restart timer: stopped at creation, restarted by arrival and removal.
class TuiSTDCommand::RestartTimer {
public:
    explicit RestartTimer(std::function<void()> tick) {
        timer_.setSingleShot(true);
        timer_.setInterval(RestartDelayMs);
        QObject::connect(&timer_, &QTimer::timeout, &context_, std::move(tick));
    }
    // Starting a running QTimer begins its wait again, so a burst gives one tick: events at 0 and
    // 400 ms lead to a tick at 1900 ms.
    void Restart() { timer_.start(); }
    bool Active() const { return timer_.isActive(); }

private:
    QObject context_;
    QTimer timer_;
};

TuiSTDCommand::TuiSTDCommand(const std::filesystem::path& configFile,
                             std::shared_ptr<HidTransport> events)
    : FHidDeviceList(ReadIdList(configFile, DeviceListSection)),
      FUsbDeviceList(ReadIdList(configFile, UsbDeviceListSection)),
      FDriverInfo(ReadDeviceSection(configFile)), FDevicePath("/dev/" + FDriverInfo.DeviceName),
      ruleHelper_{SiblingProgram("zrv-udev-rule").string()},
      FTimerToStartMonitor(std::make_unique<RestartTimer>([this] { StartMonitorDevice(); })),
      FHIDEvent(std::make_unique<TuiHIDEvent>(std::move(events))) {
    // TuiHIDEvent raises its first events from the event loop, so these handlers are set in time.
    // Its own arrival at 1500 ms starts the 1500 ms timer, so without other events the first
    // StartMonitorDevice comes about 3 s after creation.
    FHIDEvent->OnDeviceArrival = [this](TuiHIDEvent*) { DeviceArrived(); };
    FHIDEvent->OnDeviceRemove = [this](TuiHIDEvent*) { DeviceRemoved(); };
}

TuiSTDCommand::~TuiSTDCommand() {
    // The event source goes first, so that no arrival or removal reaches this object while the
    // channel is being stopped.
    FHIDEvent.reset();
    FChannel.Stop();
}

void TuiSTDCommand::DeviceArrived() {
    if (OnDeviceArrialEvent) {
        OnDeviceArrialEvent(this);
    }
    FTimerToStartMonitor->Restart();
}

// The readers are stopped and joined before the descriptor closes, so none is left inside
// a request on a closed descriptor.
void TuiSTDCommand::DeviceRemoved() {
    if (OnDeviceRemovalEvent) {
        OnDeviceRemovalEvent(this);
    }
    FChannel.Stop();
    // Restarted on removal too: if the device is still away, the open fails and is logged, and the
    // next arrival tries again.
    FTimerToStartMonitor->Restart();
}

bool TuiSTDCommand::RestartPending() const {
    return FTimerToStartMonitor->Active();
}

bool TuiSTDCommand::HardwareIdsInConfigHidList(const std::vector<std::string>& strHardwareIDs) {
    std::sort(FHidDeviceList.begin(), FHidDeviceList.end());
    return InList(FHidDeviceList, strHardwareIDs);
}

bool TuiSTDCommand::HardwareIdsInConfigUsbList(const std::vector<std::string>& strHardwareIDs) {
    std::sort(FUsbDeviceList.begin(), FUsbDeviceList.end());
    return InList(FUsbDeviceList, strHardwareIDs);
}

bool TuiSTDCommand::IsHIDDeviceExist() {
    return InList(FHidDeviceList, PresentHardwareIds());
}

// Differs from IsHIDDeviceExist, whose name varies only in case: this one looks for the given id,
// not for those of the configured list.
bool TuiSTDCommand::ISHIDDeviceExist(const std::string& VidPid) {
    return InList({VidPid}, PresentHardwareIds());
}

void TuiSTDCommand::SetRuleHelperCommand(std::vector<std::string> command) {
    ruleHelper_ = std::move(command);
}

bool TuiSTDCommand::HidInstallDriver(bool Install) {
    // A copy, since appending the action to ruleHelper_ itself would pile up words from call to
    // call.
    std::vector<std::string> command = ruleHelper_;
    command.emplace_back(Install ? "install" : "remove");
    const int status = RunAndWait(command);
    // Holds an errno when the helper could not be started and its exit status otherwise, so a
    // value of 13 can be either.
    FErr = status < 0 ? static_cast<uint32_t>(-status) : static_cast<uint32_t>(status);
    if (status != 0) {
        DebugLog("access rule %s: helper status %d", Install ? "install" : "removal", status);
    }
    return status == 0;
}

uint32_t TuiSTDCommand::DeviceRW(void* Buffer, uint32_t Count, unsigned long IoControlCode) {
    FErr = DriverDeviceRW(FDevicePath, Buffer, Count, IoControlCode);
    return FErr;
}

void TuiSTDCommand::SetDeviceInitData(const uint8_t* DeviceInitData, uint32_t DeviceInitDataSize,
                                      unsigned long DeviceInitIoControlCode,
                                      unsigned long ReadIoControlCode, uint32_t AInputReportLength,
                                      uint32_t AOutputReportLength) {
    // Null or empty data leaves all earlier settings in place; the six-argument SetMonitorData
    // then sends the block stored before.
    if (DeviceInitData == nullptr || DeviceInitDataSize == 0) {
        return;
    }
    FDeviceInitData.assign(DeviceInitData, DeviceInitData + DeviceInitDataSize);
    FDeviceDataInitIOCode = DeviceInitIoControlCode;
    FReadIOCode = ReadIoControlCode;
    FInputReportLength = AInputReportLength;
    FOutputReportLength = AOutputReportLength;
}

uint32_t TuiSTDCommand::SetMonitorData() {
    if (FDeviceInitData.empty()) {
        return EINVAL;
    }
    std::vector<uint8_t> block = FDeviceInitData; // the request may write into its buffer
    return DeviceRW(block.data(), static_cast<uint32_t>(block.size()), FDeviceDataInitIOCode);
}

uint32_t TuiSTDCommand::SetMonitorData(const uint8_t* DeviceInitData, uint32_t DeviceInitDataSize,
                                       unsigned long DeviceInitIoControlCode,
                                       unsigned long ReadIoControlCode, uint32_t AInputReportLength,
                                       uint32_t AOutputReportLength) {
    SetDeviceInitData(DeviceInitData, DeviceInitDataSize, DeviceInitIoControlCode,
                      ReadIoControlCode, AInputReportLength, AOutputReportLength);
    return SetMonitorData();
}

void TuiSTDCommand::StartMonitorDevice() {
    if (FDeviceInitData.empty()) {
        return;
    }
    FChannel.Stop();
    if ((FErr = FChannel.Open(FDevicePath)) != 0) {
        DebugLog("driver channel: cannot open %s: errno %u", FDevicePath.c_str(), FErr);
        return;
    }
    // Sent before the readers start; its result goes to FErr and does not hold them back.
    SetMonitorData();
    FChannel.StartReaders(FReadIOCode, FInputReportLength, FOutputReportLength,
                          [this](const uint8_t* buffer, uint32_t size) {
                              if (OnDataReceived) {
                                  OnDataReceived(buffer, size);
                              }
                          });
}

void TuiSTDCommand::StopMonitorDevice() {
    FChannel.Stop();
}

bool TuiSTDCommand::IsDeviceExist() const {
    // Opening for reading and writing means that a node this user may not access counts as absent.
    const int fd = ::open(FDevicePath.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace zrv
