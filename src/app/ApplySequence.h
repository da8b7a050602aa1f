// Apply: makes the stored profiles and the mouse agree with what the user set. It saves
// every profile and the macro database, hands the pointer settings to the desktop, and,
// when the mouse is there, writes the changed profiles, the macros in use and the active
// profile, reads back the DPI level the mouse uses and tells the monitor program. Also the
// short write-and-notify sequences the window runs at once for lighting and DPI changes.
//
// UI-free: the caller supplies the event processing for the pauses, the message to the
// monitor and the progress display through ApplyHooks, and shows the warning or the refusal
// that comes back in ApplyResult. Everything runs on the caller's thread, apart from the
// pointer settings (PointerSettingsWorker). While a sequence runs (events are processed in
// its pauses), another call on the same object is refused as busy.
#pragma once

#include "app/PointerSettingsWorker.h"
#include "app/ProfileWriteRecord.h"
#include "common/ProfileRecords.h"
#include "device/DevicePause.h"
#include "device/ProfileEncoder.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zrv {

class TDM;
class TuiHIDData;
class TuiMacroSetClass;

// Result of a quick write while another sequence of the same object runs.
constexpr uint32_t ApplyErrorBusy = EBUSY;

enum class ApplyStatus {
    Written,        // the device part ran to its end (individual write results are in steps)
    MouseAbsent,    // saved, pointer settings started, nothing sent: show the warning
    EncoderRefused, // a value could not be encoded; nothing was sent after that point
    SaveFailed,     // a save failed (the macro database, usually before anything was sent);
                    // the sequence ended there
    Busy,           // another sequence of this object is running; nothing was done
};

// One device command of the sequence, in the order sent.
struct ApplyStep {
    std::string what;     // "update-mark 0", "timestamp", "buttons of profile 2", ...
    uint32_t address = 0; // memory address of a block write or read, 0 for control commands
    uint32_t length = 0;  // bytes written or read
    uint32_t result = 0;  // 0 = success; failures do not stop the sequence
};

struct ApplyResult {
    ApplyStatus status = ApplyStatus::Busy;
    // EncoderRefused: the field and value the encoder refused; the text says both.
    // SaveFailed: the text of the failure.
    std::string refusedField;
    int64_t refusedValue = 0;
    std::string message;
    // The active DPI level read back from the mouse (0 when the read failed) and the result
    // of that read.
    int32_t dpiIndexReadBack = 0;
    uint32_t dpiReadResult = 0;
    std::vector<int> profilesWritten; // profile indexes whose four pieces were sent
    std::vector<int> macroSlotsWritten;
    std::vector<ApplyStep> steps;

    bool written() const { return status == ApplyStatus::Written; }
};

struct ApplyHooks {
    // Handles the caller's pending events; called in every pause and between writes.
    ProcessPendingEvents processEvents;
    // Delivers a message to the monitor program and waits until it was handled; a missing
    // monitor is not an error. Used for MSG_MON_RELOAD_PROFILES (wParam 1, lParam the
    // current profile index).
    std::function<void(uint32_t message, int64_t wParam, int64_t lParam)> sendToMonitor;
    // Called once the saves are done, before anything else: the window clears its changed
    // flag here.
    std::function<void()> onSaved;
    // Called when the device part starts, with the progress timer's interval in ms (200 when
    // the report rate changed, else 100).
    std::function<void(int intervalMs)> onDeviceWritesStarted;
};

class ApplySequence {
public:
    // The references must outlive the object. `pointerWorker` may be null (no pointer
    // settings, e.g. in tests of the device part alone).
    ApplySequence(TuiHIDData& hid, TDM& dm, TuiMacroSetClass& macros,
                  PointerSettingsWorker* pointerWorker, ApplyHooks hooks);
    ApplySequence(const ApplySequence&) = delete;
    ApplySequence& operator=(const ApplySequence&) = delete;

    // The whole sequence. A profile is written when it is due: marked changed in TDM when the
    // call starts (the current profile also when its working copy differs from its stored
    // bytes; the write-backs Apply itself makes do not count), marked by a new active DPI
    // level read back from the mouse, or when its encoded tables differ from the record of
    // what was last written into the mouse (ProfileWriteRecord; no record counts as
    // different). Marks are cleared and records kept as profiles are written. An encoder
    // refusal, a failed save or a running sequence is returned, never thrown.
    ApplyResult ApplySettings(const TPointerSettingsBlock& pointer, bool reportRateChanged);

    bool IsRunning() const { return running_; }

    // Notify command (value 0), a pause, then MSG_MON_RELOAD_PROFILES with the current
    // profile index. Returns the notify result.
    uint32_t NotifyProfileWritten();
    // The quick writes below change the mouse's tables of one profile outside Apply, so they
    // drop that profile's write record: the next Apply writes the profile again.
    // The profile's plain LED record (colours inverted on the way), a pause, then
    // NotifyProfileWritten. Returns the write's result.
    uint32_t WriteLedNow(const TLEDCONFIG& led, int profileIndex);
    // An encoded DPI table, a pause, then NotifyProfileWritten. Returns the write's result.
    uint32_t WriteDpiNow(const TDpiTableBytes& table, int profileIndex);
    // A pause, the profile's DPI table encoded and written, pending events handled. Throws
    // EncoderError when the table cannot be encoded (nothing is written then).
    uint32_t WriteDpiOfProfile(const TMouseProfileInfo& profile, int profileIndex);

    // The sum of the fixed pauses of ApplySettings with `changedProfiles` profiles written
    // (the time the sequence takes apart from the device calls themselves).
    static std::chrono::milliseconds DesignedPauses(int changedProfiles);

private:
    class RunningGuard;

    bool CurrentProfileEdited() const;
    void SaveEverything();
    void SendDevicePart(ApplyResult& result, bool reportRateChanged);
    void ReadBackDpiLevel(ApplyResult& result);
    void WriteProfileIfDue(ApplyResult& result, int profileIndex);
    bool WriteProfile(ApplyResult& result, int profileIndex, const TLEDCONFIG& led,
                      const TEncodedProfileTables& tables);
    void WriteUsedMacros(ApplyResult& result);
    void SendReloadProfiles();
    void ForgetWrittenTables(int profileIndex);
    void Record(ApplyResult& result, std::string what, uint32_t address, uint32_t length,
                uint32_t code);

    TuiHIDData& hid_;
    TDM& dm_;
    TuiMacroSetClass& macros_;
    PointerSettingsWorker* pointerWorker_;
    ApplyHooks hooks_;
    ProfileWriteRecord writeRecord_;
    bool running_ = false;
};

} // namespace zrv
