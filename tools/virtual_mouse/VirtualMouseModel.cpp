#include "VirtualMouseModel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zrv::vmouse {

namespace {

// Mouse: report 1 with five buttons, X, Y and wheel.
constexpr uint8_t MouseDescriptor[] = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09,
    0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02,
    0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38,
    0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0};

// Vendor collection: input reports 7 and 8 of 7 data bytes, feature reports 2..6 of 15, 63,
// 1023, 2047 and 4095 data bytes.
constexpr uint8_t VendorDescriptor[] = {
    0x06, 0xA0, 0xFF, 0x09, 0x01, 0xA1, 0x01,             // vendor collection
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,             // bytes
    0x85, 0x07, 0x09, 0x02, 0x95, 0x07, 0x81, 0x02,       // input 7
    0x85, 0x08, 0x09, 0x03, 0x95, 0x07, 0x81, 0x02,       // input 8
    0x85, 0x02, 0x09, 0x04, 0x95, 0x0F, 0xB1, 0x02,       // feature 2
    0x85, 0x03, 0x09, 0x05, 0x95, 0x3F, 0xB1, 0x02,       // feature 3
    0x85, 0x04, 0x09, 0x06, 0x96, 0xFF, 0x03, 0xB1, 0x02, // feature 4
    0x85, 0x05, 0x09, 0x07, 0x96, 0xFF, 0x07, 0xB1, 0x02, // feature 5
    0x85, 0x06, 0x09, 0x08, 0x96, 0xFF, 0x0F, 0xB1, 0x02, // feature 6
    0xC0};

constexpr InterfaceDescription InterfaceTable[] = {
    {MouseInterface, "virtual-mouse:0", MouseDescriptor},
    {VendorInterface, "virtual-mouse:1", VendorDescriptor},
};

// Memory map of the configuration.
constexpr uint32_t ActiveProfileAddress = 67;
constexpr uint32_t ReportRateAddress = 72;
constexpr uint32_t ProfileStride = 256;
constexpr uint32_t DpiTableOffset = 79;
constexpr uint32_t ButtonTableOffset = 144;
constexpr uint32_t LedBlockOffset = 241;
constexpr uint32_t LightModeByte = 6;
constexpr uint8_t LightOff = 1;
constexpr uint8_t ProfileCount = 5;
constexpr uint32_t MaxButtons = 19;

// Command codes of the vendor protocol.
constexpr uint8_t CommandNotify = 1;
constexpr uint8_t CommandWriteBlock = 2;
constexpr uint8_t CommandReadBlock = 3;
constexpr uint8_t CommandLedPreview = 4;
constexpr uint8_t CommandSensorLift = 5;
constexpr uint8_t CommandUpdateMark = 6;

// Function codes the firmware acts on.
constexpr uint8_t CodeDpiSwitch = 8;
constexpr uint8_t CodeDpiDown = 9;
constexpr uint8_t CodeDpiUp = 10;
constexpr uint8_t CodeProfileSwitch = 13;
constexpr uint8_t CodeHostNotify = 19;
constexpr uint8_t CodeLightSwitch = 22;
constexpr uint8_t CodeReportRateUp = 23;
constexpr uint8_t CodeReportRateDown = 24;

constexpr size_t MaxLogLines = 100000;
constexpr size_t InputReportSize = 8;

InputReport VendorReport(uint8_t id, uint8_t b1, uint8_t b2 = 0, uint8_t b3 = 0) {
    std::vector<uint8_t> bytes(InputReportSize, 0);
    bytes[0] = id;
    bytes[1] = b1;
    bytes[2] = b2;
    bytes[3] = b3;
    return {VendorInterface, std::move(bytes)};
}

std::string Format(const char* format, unsigned a, unsigned b) {
    char line[64];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

bool WriteWholeFile(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return ::fsync(fd) == 0;
}

} // namespace

std::span<const InterfaceDescription> Interfaces() {
    return InterfaceTable;
}

uint32_t FeatureReportSize(uint8_t reportId) {
    switch (reportId) {
    case 2:
        return 16;
    case 3:
        return 64;
    case 4:
        return 1024;
    case 5:
        return 2048;
    case 6:
        return 4096;
    default:
        return 0;
    }
}

VirtualMouseModel::VirtualMouseModel(std::filesystem::path stateFile)
    : stateFile_(std::move(stateFile)), memory_(MemorySize, 0) {}

VirtualMouseModel::~VirtualMouseModel() {
    SaveChanges();
}

uint32_t VirtualMouseModel::SaveChanges() {
    if (!unsaved_) {
        return 0;
    }
    const uint32_t result = SaveState();
    unsaved_ = result != 0;
    return result;
}

bool VirtualMouseModel::LoadState(std::string& error) {
    if (stateFile_.empty()) {
        return true;
    }
    const int fd = ::open(stateFile_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return true; // a new mouse: all zero
        }
        error = "cannot open " + stateFile_.string();
        return false;
    }
    std::vector<uint8_t> bytes(MemorySize + 1);
    size_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + total, bytes.size() - total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || (total += static_cast<size_t>(got)) == bytes.size()) {
            break;
        }
    }
    ::close(fd);
    if (total != MemorySize) {
        error = stateFile_.string() + " is not a virtual mouse state file (expected " +
                std::to_string(MemorySize) + " bytes)";
        return false;
    }
    std::copy_n(bytes.begin(), MemorySize, memory_.begin());
    return true;
}

uint32_t VirtualMouseModel::SaveState() {
    if (stateFile_.empty()) {
        return 0;
    }
    // Written beside the target and renamed over it: a crash leaves the old or the new state.
    const std::filesystem::path temporary = stateFile_.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return static_cast<uint32_t>(errno);
    }
    const bool written = WriteWholeFile(fd, memory_);
    const int writeError = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), stateFile_.c_str()) != 0) {
        const uint32_t error = static_cast<uint32_t>(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return error != 0 ? error : EIO;
    }
    return 0;
}

void VirtualMouseModel::Record(std::string line) {
    if (log_.size() >= MaxLogLines) {
        log_.erase(log_.begin(), log_.begin() + MaxLogLines / 2);
    }
    log_.push_back(std::move(line));
}

uint32_t VirtualMouseModel::Store(uint32_t address, std::span<const uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), memory_.begin() + address);
    unsaved_ = true;
    return 0;
}

uint32_t VirtualMouseModel::SetFeature(uint8_t interfaceNumber, std::span<const uint8_t> report) {
    if (interfaceNumber != VendorInterface || report.empty()) {
        return EINVAL;
    }
    const uint32_t size = FeatureReportSize(report[0]);
    if (size == 0 || report.size() != size) {
        return EINVAL;
    }
    // Report bytes 1..7 are header bytes 0..6.
    const uint8_t code = report[1] & 0x7F;
    const uint16_t address = static_cast<uint16_t>(report[2] | report[3] << 8);
    const uint16_t length = static_cast<uint16_t>(report[4] | report[5] << 8);
    switch (code) {
    case CommandWriteBlock:
        if (length > size - 8 || uint32_t(address) + length > MemorySize) {
            return EINVAL;
        }
        Record(Format("write %u %u", address, length));
        return Store(address, report.subspan(8, length));
    case CommandReadBlock:
        if (uint32_t(length) + 8 > FeatureReportSize(6) ||
            uint32_t(address) + length > MemorySize) {
            return EINVAL;
        }
        Record(Format("read %u %u", address, length));
        pendingRead_ = {address, length};
        return 0;
    case CommandNotify:
        Record(Format("notify %u %u", report[2], report[3]));
        return 0;
    case CommandLedPreview: {
        char line[64];
        std::snprintf(line, sizeof line, "led-preview %02x %02x %02x %02x %02x", report[2],
                      report[3], report[4], report[5], report[6]);
        Record(line);
        return 0;
    }
    case CommandSensorLift:
        Record(Format("sensor-lift %u", report[2], 0));
        return 0;
    case CommandUpdateMark:
        Record(Format("update-mark %u", report[2], 0));
        return 0;
    default:
        Record(Format("unknown %u", report[1], 0));
        return 0;
    }
}

uint32_t VirtualMouseModel::GetFeature(uint8_t interfaceNumber, std::span<uint8_t> report) {
    if (interfaceNumber != VendorInterface || report.empty()) {
        return EINVAL;
    }
    const uint8_t reportId = report[0];
    const uint32_t size = FeatureReportSize(reportId);
    if (size == 0 || report.size() != size) {
        return EINVAL;
    }
    std::fill(report.begin(), report.end(), 0);
    report[0] = reportId;
    if (!pendingRead_) {
        return 0;
    }
    // The answer repeats the request's header, then carries the stored bytes.
    const auto [address, length] = *pendingRead_;
    const uint8_t header[7] = {CommandReadBlock,
                               static_cast<uint8_t>(address),
                               static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(length),
                               static_cast<uint8_t>(length >> 8),
                               0xFA,
                               0xFA};
    std::copy(std::begin(header), std::end(header), report.begin() + 1);
    const size_t fits = std::min<size_t>(length, size - 8);
    std::copy_n(memory_.begin() + address, fits, report.begin() + 8);
    return 0;
}

std::optional<std::vector<uint8_t>> VirtualMouseModel::Dump(uint32_t address,
                                                            uint32_t length) const {
    if (address > MemorySize || length > MemorySize - address) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(memory_.begin() + address, memory_.begin() + address + length);
}

uint8_t VirtualMouseModel::ActiveProfile() const {
    const uint8_t stored = memory_[ActiveProfileAddress];
    return stored < ProfileCount ? stored : 0;
}

std::vector<InputReport> VirtualMouseModel::Press(uint32_t button) {
    const uint8_t profile = ActiveProfile();
    const uint32_t table = profile * ProfileStride + ButtonTableOffset;
    if (button >= MaxButtons || button >= memory_[table]) {
        return {};
    }
    const uint32_t entry = table + 1 + 4 * button;
    const uint8_t code = memory_[entry];
    switch (code) {
    case CodeHostNotify:
        return {VendorReport(7, memory_[entry + 1], memory_[entry + 2], memory_[entry + 3])};
    case CodeProfileSwitch: {
        const uint8_t next = static_cast<uint8_t>((profile + 1) % ProfileCount);
        memory_[ActiveProfileAddress] = next;
        unsaved_ = true;
        return {VendorReport(8, 1, next)};
    }
    case CodeDpiSwitch:
    case CodeDpiDown:
    case CodeDpiUp: {
        auto report = StepDpi(profile, code);
        return report ? std::vector<InputReport>{*report} : std::vector<InputReport>{};
    }
    case CodeReportRateUp:
    case CodeReportRateDown:
        return {StepReportRate(profile, code)};
    case CodeLightSwitch:
        return {ToggleLight(profile)};
    default:
        return MouseClick(code);
    }
}

std::optional<InputReport> VirtualMouseModel::StepDpi(uint8_t profile, uint8_t code) {
    const uint32_t table = profile * ProfileStride + DpiTableOffset;
    const uint8_t levelCount = std::min<uint8_t>(memory_[table], 5);
    std::vector<uint8_t> enabled;
    for (uint8_t level = 0; level < levelCount; ++level) {
        if (memory_[table + 2 + 8 * level] != 0) {
            enabled.push_back(level);
        }
    }
    if (enabled.empty()) {
        return std::nullopt;
    }
    const uint8_t current = memory_[table + 1];
    const bool currentEnabled = std::find(enabled.begin(), enabled.end(), current) != enabled.end();
    uint8_t level = currentEnabled ? current : enabled.front();
    if (code == CodeDpiDown) {
        auto lower =
            std::find_if(enabled.rbegin(), enabled.rend(), [&](uint8_t k) { return k < current; });
        if (lower != enabled.rend()) {
            level = *lower;
        }
    } else {
        auto higher =
            std::find_if(enabled.begin(), enabled.end(), [&](uint8_t k) { return k > current; });
        if (higher != enabled.end()) {
            level = *higher;
        } else if (code == CodeDpiSwitch) {
            level = enabled.front(); // the switch button wraps around
        } else if (!currentEnabled) {
            level = enabled.back();
        }
    }
    memory_[table + 1] = level;
    unsaved_ = true;
    return VendorReport(8, 2, level);
}

InputReport VirtualMouseModel::StepReportRate(uint8_t profile, uint8_t code) {
    static constexpr uint8_t Codes[] = {8, 4, 2, 1}; // 125, 250, 500, 1000 Hz
    const uint32_t address = ReportRateAddress + profile;
    const auto* found = std::find(std::begin(Codes), std::end(Codes), memory_[address]);
    int index = found == std::end(Codes) ? 1 : static_cast<int>(found - std::begin(Codes));
    index = code == CodeReportRateUp ? std::min(index + 1, 3) : std::max(index - 1, 0);
    memory_[address] = Codes[index];
    unsaved_ = true;
    return VendorReport(8, 6, Codes[index]);
}

InputReport VirtualMouseModel::ToggleLight(uint8_t profile) {
    const uint32_t address = profile * ProfileStride + LedBlockOffset + LightModeByte;
    uint8_t mode = memory_[address];
    if (mode != LightOff) {
        lightModeBeforeOff_[profile] = mode;
        mode = LightOff;
    } else {
        const uint8_t before = lightModeBeforeOff_[profile];
        mode = before != 0 ? before : 2; // mode 1 when the mouse never had another one
    }
    memory_[address] = mode;
    unsaved_ = true;
    return VendorReport(8, 7, mode);
}

std::vector<InputReport> VirtualMouseModel::MouseClick(uint8_t code) const {
    // Click codes 1..5 press and release buttons 1..5 on the mouse interface.
    static constexpr uint8_t ButtonBits[] = {0, 0x01, 0x02, 0x04, 0x08, 0x10};
    if (code == 0 || code > 5) {
        return {};
    }
    return {{MouseInterface, {1, ButtonBits[code], 0, 0, 0}}, {MouseInterface, {1, 0, 0, 0, 0}}};
}

} // namespace zrv::vmouse
