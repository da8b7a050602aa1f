// The driver component against the test bed: lists and device path from config.ini, presence
// by identifier in any letter case, the access rule through its helper, DeviceRW, and the
// channel's two readers against a mocked character device.
#include "HidrawTestBed.h"

#include "device/HidrawTransport.h"
#include "device/TuiSTDCommand.h"
#include "device/UdevRules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <linux/ioctl.h>
#include <mutex>
#include <sys/stat.h>

namespace zrv {
namespace {

using testing::HidrawTestBed;
namespace fs = std::filesystem;

// The argument size is part of an ioctl code, so the 8 and 32 here must agree with the block
// length and read length the tests pass to SetDeviceInitData.
constexpr unsigned long InitCode = _IOW('Z', 1, uint8_t[8]);
constexpr unsigned long ReadCode = _IOR('Z', 2, uint8_t[32]);

// Runs a Qt event loop so the driver's timers and device events are handled while waiting, and
// tests the condition every 5 ms. It must be called on the thread that owns the application
// object.
template <typename Predicate> bool RunUntil(Predicate done) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000); // only keeps a broken build from hanging the suite
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
    // Asked once more after the loop, so a run ended by the guard timer returns false unless the
    // condition has just come true.
    return done();
}

class TuiSTDCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "zrv-driver-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ignored;
        // Deleting entries needs write and search rights on the folder, so the owner's rights are
        // added first. The error_code forms keep a failed clean-up from throwing out of TearDown.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    fs::path Config(const std::string& text) {
        const fs::path file = folder / "config.ini";
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before its path is returned. Each call overwrites the same config.ini.
        std::ofstream(file) << text;
        return file;
    }
    std::unique_ptr<TuiSTDCommand> Make(const std::string& config) {
        return std::make_unique<TuiSTDCommand>(Config(config), std::make_shared<HidrawTransport>());
    }

    HidrawTestBed bed;
    // QCoreApplication keeps using argc and argv for its whole life, so they are members declared
    // before it and outlive it.
    int argc = 1;
    char name[8] = "test";
    char* argv[1] = {name};
    QCoreApplication app{argc, argv};
    fs::path folder;
};

TEST_F(TuiSTDCommandTest, DevicePathAndListsComeFromConfig) {
    EXPECT_EQ(Make("")->DevicePath(), "/dev/usbqrmt00001");
    // A name with path parts is refused in favour of the default; joined as it stands it would
    // lead out of /dev.
    EXPECT_EQ(Make("[DEVICE]\nDeviceName=../etc/passwd\n")->DevicePath(), "/dev/usbqrmt00001");
    auto driver = Make("[DEVICE]\nDeviceName=zrvchan\n[devicelist]\nid1=B\nid2=a\n"
                       "[usbdevicelist]\nid1=USB\\VID_1209&PID_0001\n");
    EXPECT_EQ(driver->DevicePath(), "/dev/zrvchan");
    EXPECT_EQ(driver->GetHIDDeviceList(), (std::vector<std::string>{"B", "a"}));
    // One match among the given identifiers is enough: "x" is not listed, but "A" matches "a".
    EXPECT_TRUE(driver->HardwareIdsInConfigHidList({"x", "A"}));
    // In byte order B (66) comes before a (97), so sorting leaves this list as it was. A sort that
    // ignored case would give a, B.
    EXPECT_EQ(driver->GetHIDDeviceList(), (std::vector<std::string>{"B", "a"})); // sorted
    EXPECT_FALSE(driver->HardwareIdsInConfigHidList({"c"}));
    EXPECT_TRUE(driver->HardwareIdsInConfigUsbList({"usb\\vid_1209&pid_0001"}));
}

TEST_F(TuiSTDCommandTest, PresenceByIdentifierInAnyLetterCase) {
    auto driver = Make("[devicelist]\nid1=hid\\vid_1209&pid_0001&mi_01\n");
    struct Case {
        const char* id;
        bool present;
    } cases[] = {
        {"HID\\VID_1209&PID_0001&MI_01", true}, {"hid\\vid_1209&pid_0001&mi_00", true},
        {"Hid\\Vid_1209&Pid_0001", true},       {"usb\\vid_1209&pid_0001", true},
        {"HID\\VID_1209&PID_0002", false},      {"HID\\VID_1209&PID_0001&MI_02", false},
    };
    // Only the MI_01 identifier is listed, yet MI_00 and the usb form are found: this query goes
    // by the connected devices and not by the list. IsHIDDeviceExist below does depend on the
    // list.
    for (const Case& each : cases) {
        EXPECT_EQ(driver->ISHIDDeviceExist(each.id), each.present) << each.id;
    }
    EXPECT_TRUE(driver->IsHIDDeviceExist());
    bed.Unplug();
    EXPECT_FALSE(driver->IsHIDDeviceExist());
    EXPECT_FALSE(driver->ISHIDDeviceExist("HID\\VID_1209&PID_0001"));
    EXPECT_FALSE(Make("")->IsHIDDeviceExist()); // nothing listed, nothing found
}

TEST_F(TuiSTDCommandTest, WithoutAnInitialisationBlockThereIsNoChannel) {
    // The node has the default name and does exist, so the lack of an initialisation block is the
    // only thing that can keep the channel from starting.
    bed.AddDriverNode("usbqrmt00001");
    auto driver = Make("");
    driver->StartMonitorDevice();
    EXPECT_FALSE(driver->Active());
    // An arrival restarts the 1.5 s timer; its tick starts nothing either.
    ASSERT_TRUE(RunUntil([&] { return driver->RestartPending(); }));
    // The pending flag going back to false is how the test sees that the tick has passed; checking
    // Active earlier would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return !driver->RestartPending(); }));
    EXPECT_FALSE(driver->Active());
    EXPECT_TRUE(bed.DriverRequests().empty());
}

TEST_F(TuiSTDCommandTest, TheChannelSendsItsBlockAndDeliversReadsInOrder) {
    bed.AddDriverNode("zrvchan");
    auto driver = Make("[DEVICE]\nDeviceName=zrvchan\n");
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> received;
    // Called from the reader threads, hence the lock. Each buffer is copied into a vector of its
    // own, so sizes can be compared as well as bytes.
    driver->OnDataReceived = [&](const uint8_t* buffer, uint32_t size) {
        std::lock_guard lock(mutex);
        received.emplace_back(buffer, buffer + size);
        changed.notify_all();
    };
    const uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Has to come before StartMonitorDevice, which opens no channel without this block.
    driver->SetDeviceInitData(block, sizeof block, InitCode, ReadCode, 0, 32);
    driver->StartMonitorDevice();
    ASSERT_TRUE(driver->Active());
    char code[24];
    // The test bed logs a request as its code in hex without a prefix, a colon, then the bytes. On
    // x86 InitCode gives "40085a01:".
    std::snprintf(code, sizeof code, "%lx:", InitCode);
    EXPECT_EQ(bed.DriverRequests(),
              std::vector<std::string>{std::string(code) + " 01 02 03 04 05 06 07 08"});

    std::vector<std::vector<uint8_t>> sent;
    for (uint8_t i = 1; i <= 12; ++i) {
        // Packet i holds i bytes of value i, so packet 3 is 3 3 3. Lost, merged or swapped packets
        // all change the result, and twelve of them keep both readers busy.
        sent.push_back(std::vector<uint8_t>(i, i));
        bed.QueueDriverData(sent.back());
    }
    {
        // Held through the comparison so no reader can append meanwhile, and released at the end
        // of this block. StopMonitorDevice waits for the readers, and one stuck in the callback on
        // this mutex would never finish.
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return received.size() >= 12; });
        EXPECT_EQ(received, sent);
    }
    driver->StopMonitorDevice(); // returns once both readers left poll()
    EXPECT_FALSE(driver->Active());
}

TEST_F(TuiSTDCommandTest, DeviceRWAnswersZeroTheErrorOrTwentyOne) {
    bed.AddDriverNode("zrvchan");
    auto driver = Make("[DEVICE]\nDeviceName=zrvchan\n");
    uint8_t block[8] = {9};
    EXPECT_EQ(driver->DeviceRW(block, sizeof block, InitCode), 0u);
    EXPECT_TRUE(driver->IsDeviceExist());
    EXPECT_EQ(Make("[DEVICE]\nDeviceName=absent\n")->DeviceRW(block, sizeof block, InitCode),
              DeviceRWOpenFailed);
    // Nothing has been queued to read, so the request fails with EAGAIN and that number is passed
    // on unchanged. The driver still uses zrvchan although the Make above has rewritten
    // config.ini.
    EXPECT_EQ(driver->DeviceRW(block, sizeof block, ReadCode), static_cast<uint32_t>(EAGAIN));
    bed.RemoveDriverNode();
    // The same driver object succeeded before, so the failure shows that the node is opened anew
    // for the call.
    EXPECT_EQ(driver->DeviceRW(block, sizeof block, InitCode), DeviceRWOpenFailed);
    EXPECT_FALSE(driver->IsDeviceExist());
}

TEST_F(TuiSTDCommandTest, TheChannelEndsWhenItsDeviceGoesAway) {
    bed.AddDriverNode("zrvchan");
    auto driver = Make("[DEVICE]\nDeviceName=zrvchan\n");
    const uint8_t block[8] = {};
    driver->SetDeviceInitData(block, sizeof block, InitCode, ReadCode, 0, 32);
    driver->StartMonitorDevice();
    ASSERT_TRUE(driver->Active());
    // The node goes first, so it is already missing when the removal event is handled.
    bed.RemoveDriverNode();
    bed.Unplug(); // the removal event stops the channel
    ASSERT_TRUE(RunUntil([&] { return !driver->Active(); }));
}

class AccessRuleHelper : public TuiSTDCommandTest {
protected:
    // Builds the helper's command line with a harmless program in place of udevadm: /bin/true acts
    // as a reload that worked, /bin/false as one that failed. It also overwrites config.ini with a
    // single USB identifier.
    std::vector<std::string> Helper(const fs::path& rulesDir, const char* udevadm = "/bin/true") {
        return {std::string(ZRV_BIN_DIR) + "/zrv-udev-rule",
                "--rules-dir",
                rulesDir.string(),
                "--udevadm",
                udevadm,
                "--config",
                Config("[usbdevicelist]\nid1=USB\\VID_04D9&PID_A0F8\n").string()};
    }
};

TEST_F(AccessRuleHelper, InstallsAndRemovesTheRuleFile) {
    auto driver = Make("");
    const fs::path rules = folder / "rules.d";
    fs::create_directory(rules);
    driver->SetRuleHelperCommand(Helper(rules));
    ASSERT_TRUE(driver->HidInstallDriver(true));
    std::ifstream in(rules / UdevRulesFileName);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The helper's config lists only the USB identifier, so the rule for 1209:0001 must appear
    // without being listed there.
    EXPECT_EQ(text, MakeUdevRules({"HID\\VID_1209&PID_0001", "USB\\VID_04D9&PID_A0F8"}));
    // Only the read bit for others is compared; the rest of the mode is left open.
    EXPECT_EQ(fs::status(rules / UdevRulesFileName).permissions() & fs::perms::others_read,
              fs::perms::others_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(rules), fs::directory_iterator()), 1)
        << "no temporary file left";
    ASSERT_TRUE(driver->HidInstallDriver(false));
    EXPECT_FALSE(fs::exists(rules / UdevRulesFileName));
}

TEST_F(AccessRuleHelper, RefusesWhereItMayNotWrite) {
    const std::string helper = std::string(ZRV_BIN_DIR) + "/zrv-udev-rule";
    // Permission bits do not stop root, so the helper has to run as another user; a non-empty
    // answer says why that is impossible.
    if (const std::string why = testing::WhyNotRunnableWithoutAccess(helper); !why.empty()) {
        GTEST_SKIP() << "root writes anywhere and the helper cannot run as another user: " << why;
    }
    auto driver = Make("");
    const fs::path rules = folder / "rules.d";
    fs::create_directory(rules);
    fs::permissions(rules, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    // mkdtemp makes the folder accessible to its owner alone. Without these rights the other user
    // could not even reach rules.d, and the helper would fail for the wrong reason.
    fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    driver->SetRuleHelperCommand(testing::AsUserWithoutAccess(Helper(rules)));
    EXPECT_FALSE(driver->HidInstallDriver(true));
    // 4 means the rule could not be written; a failed reload gives 3, as in
    // SaysSoWhenUdevDoesNotReload.
    EXPECT_EQ(driver->LastError(), 4u);
    EXPECT_FALSE(fs::exists(rules / UdevRulesFileName));
}

TEST_F(AccessRuleHelper, SaysSoWhenUdevDoesNotReload) {
    auto driver = Make("");
    const fs::path rules = folder / "rules.d";
    fs::create_directory(rules);
    driver->SetRuleHelperCommand(Helper(rules, "/bin/false"));
    EXPECT_FALSE(driver->HidInstallDriver(true));
    EXPECT_EQ(driver->LastError(), 3u);
    EXPECT_TRUE(fs::exists(rules / UdevRulesFileName)); // written all the same
}

} // namespace
} // namespace zrv
