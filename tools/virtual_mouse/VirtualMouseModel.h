// The virtual mouse's firmware model: its two interfaces, its 64 KiB configuration memory,
// the vendor commands carried in feature reports, and what a button press does. No sockets
// here; the server feeds it and sends what it answers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zrv::vmouse {

constexpr uint16_t VendorId = 0x1209;
constexpr uint16_t ProductId = 0x0001;
constexpr uint8_t MouseInterface = 0;  // usage page 1, usage 2
constexpr uint8_t VendorInterface = 1; // usage page 0xFFA0, usage 1
constexpr size_t MemorySize = 65536;

struct InterfaceDescription {
    uint8_t Number;
    const char* Path;
    std::span<const uint8_t> ReportDescriptor;
};

// The two interfaces with their report descriptors.
std::span<const InterfaceDescription> Interfaces();

// An input report to send on an interface, report id first.
struct InputReport {
    uint8_t Interface;
    std::vector<uint8_t> Bytes;
};

class VirtualMouseModel {
public:
    // stateFile may be empty: the memory then lives only as long as the model.
    explicit VirtualMouseModel(std::filesystem::path stateFile = {});

    // Reads the state file; a missing file leaves the memory all zero. A file of the wrong
    // size is refused (error set) and left untouched.
    bool LoadState(std::string& error);

    // The vendor commands. Results are 0 or an errno value.
    uint32_t SetFeature(uint8_t interfaceNumber, std::span<const uint8_t> report);
    // report has the requested size and holds the report id first.
    uint32_t GetFeature(uint8_t interfaceNumber, std::span<uint8_t> report);

    // Acts on button `button` of the active profile as the firmware does; returns the input
    // reports to send. Buttons beyond the table do nothing.
    std::vector<InputReport> Press(uint32_t button);

    // Bytes of the memory; nullopt when the range leaves it.
    std::optional<std::vector<uint8_t>> Dump(uint32_t address, uint32_t length) const;
    // Every command received, oldest first.
    const std::vector<std::string>& Log() const { return log_; }

    // Changes of the memory are not written to the state file as they happen (a block write
    // would cost a whole 64 KiB file and its flush): the owner saves them, when the mouse has
    // been quiet for a moment and at the end. The destructor saves what is left.
    bool HasUnsavedChanges() const { return unsaved_; }
    // Writes the state file when the memory changed since it was last written. 0 or an errno
    // value (the changes then stay unsaved).
    uint32_t SaveChanges();
    ~VirtualMouseModel();
    VirtualMouseModel(const VirtualMouseModel&) = delete;
    VirtualMouseModel& operator=(const VirtualMouseModel&) = delete;

private:
    void Record(std::string line);
    uint32_t Store(uint32_t address, std::span<const uint8_t> bytes);
    uint32_t SaveState();
    uint8_t ActiveProfile() const;
    std::optional<InputReport> StepDpi(uint8_t profile, uint8_t code);
    InputReport StepReportRate(uint8_t profile, uint8_t code);
    InputReport ToggleLight(uint8_t profile);
    std::vector<InputReport> MouseClick(uint8_t code) const;

    std::filesystem::path stateFile_;
    std::vector<uint8_t> memory_;
    std::vector<std::string> log_;
    // The last block-read request; the get-feature that follows answers from it.
    std::optional<std::pair<uint16_t, uint16_t>> pendingRead_;
    // The light mode each profile had before the light switch turned it off.
    std::array<uint8_t, 5> lightModeBeforeOff_{};
    bool unsaved_ = false;
};

// The report size that belongs to a feature report id (0 for ids the mouse does not have).
uint32_t FeatureReportSize(uint8_t reportId);

} // namespace zrv::vmouse
