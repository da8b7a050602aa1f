#include "app/ApplySequence.h"

#include "common/DebugLog.h"
#include "common/Messages.h"
#include "common/ProfileUID.h"
#include "device/DeviceFailure.h"
#include "device/DeviceProtocol.h"
#include "device/DeviceWriter.h"
#include "device/EncoderError.h"
#include "device/TuiHIDData.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <memory>
#include <utility>

namespace zrv {

namespace {

constexpr uint8_t UpdateMarkBegin = 0;
constexpr uint8_t UpdateMarkEnd = 1;
constexpr uint8_t NotifyValue = 0;
constexpr int ProgressIntervalMs = 100;
constexpr int ProgressIntervalReportRateMs = 200;

double LocalDateTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double utc = std::chrono::duration<double>(now.time_since_epoch()).count();
    return LocalSecondsToDateTime(utc + static_cast<double>(local.tm_gmtoff));
}

std::string OfProfile(const char* piece, int profileIndex) {
    return std::string(piece) + " of profile " + std::to_string(profileIndex);
}

// Ends the device part at the first command after which every further command would fail the
// same way: the mouse is gone, or it does not answer in time.
class DeviceStopped : public std::exception {
public:
    explicit DeviceStopped(uint32_t code) : code_(code) {}
    uint32_t code() const { return code_; }
    const char* what() const noexcept override { return "the device part stopped"; }

private:
    uint32_t code_;
};

} // namespace

std::vector<ApplyStep> ApplyResult::failedSteps() const {
    std::vector<ApplyStep> failed;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(failed),
                 [](const ApplyStep& step) { return step.result != 0; });
    return failed;
}

bool ApplyResult::deviceFailed() const {
    return status == ApplyStatus::NotAllWritten || status == ApplyStatus::MouseDisconnected ||
           status == ApplyStatus::MouseNotAnswering;
}

// Marks the object busy for one sequence, also when the sequence ends by an exception.
class ApplySequence::RunningGuard {
public:
    explicit RunningGuard(bool& running) : running_(running) { running_ = true; }
    ~RunningGuard() { running_ = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    bool& running_;
};

ApplySequence::ApplySequence(TuiHIDData& hid, TDM& dm, TuiMacroSetClass& macros,
                             PointerSettingsWorker* pointerWorker, ApplyHooks hooks)
    : hid_(hid), dm_(dm), macros_(macros), pointerWorker_(pointerWorker), hooks_(std::move(hooks)),
      writeRecord_(dm.Registry(), dm.FOptionsFromConfigFile.ProfileRegFolder) {}

std::chrono::milliseconds ApplySequence::DesignedPauses(int changedProfiles) {
    // One pause before each profile, one after the notify command.
    return DeviceCommandPause * (std::max(changedProfiles, 0) + 1);
}

ApplyResult ApplySequence::ApplySettings(const TPointerSettingsBlock& pointer,
                                         bool reportRateChanged) {
    ApplyResult result;
    if (running_) {
        result.status = ApplyStatus::Busy;
        return result;
    }
    RunningGuard guard(running_);

    // The write-backs below mark the current profile changed; what decides whether it goes
    // to the mouse is its state when Apply was asked for: marked, or edited in the working
    // copy without a write-back yet.
    const bool currentWasChanged = CurrentProfileEdited();
    try {
        SaveEverything();
    } catch (const std::exception& failure) {
        DebugLog("apply: saving failed: %s", failure.what());
        result.status = ApplyStatus::SaveFailed;
        result.message = failure.what();
        return result;
    }
    dm_.SetProfileChanged(dm_.FProfileIndex, currentWasChanged);
    if (hooks_.onSaved) {
        hooks_.onSaved();
    }
    if (pointerWorker_) {
        pointerWorker_->Start(pointer);
    }

    THIDDataParam vendor;
    vendor.UsageAndPage = VendorCollection;
    if (!hid_.IsDeviceExist(vendor)) {
        DebugLog("apply: no mouse, nothing sent");
        result.status = ApplyStatus::MouseAbsent;
        return result;
    }
    try {
        SendDevicePart(result, reportRateChanged);
    } catch (const DeviceStopped& stop) {
        const bool gone = IsMouseGone(stop.code());
        DebugLog("apply: stopped, %s", DeviceFailureText(stop.code()).c_str());
        result.status = gone ? ApplyStatus::MouseDisconnected : ApplyStatus::MouseNotAnswering;
        result.message = gone ? MouseDisconnectedText : MouseStoppedAnsweringText;
        // The store was saved before anything was sent: the monitor reloads it all the same.
        SendReloadProfiles();
        return result;
    } catch (const EncoderError& refusal) {
        DebugLog("apply: stopped, %s", refusal.what());
        result.status = ApplyStatus::EncoderRefused;
        result.refusedField = refusal.field();
        result.refusedValue = refusal.value();
        result.message = refusal.what();
        return result;
    } catch (const std::exception& failure) {
        // Storing the level read back is the one save inside the device part.
        DebugLog("apply: stopped, %s", failure.what());
        result.status = ApplyStatus::SaveFailed;
        result.message = failure.what();
        return result;
    }
    if (result.failedSteps().empty()) {
        result.status = ApplyStatus::Written;
    } else {
        result.status = ApplyStatus::NotAllWritten;
        result.message = MouseDidNotTakeAllSettingsText;
    }
    return result;
}

bool ApplySequence::CurrentProfileEdited() const {
    if (dm_.IsProfileChanged(dm_.FProfileIndex)) {
        return true;
    }
    auto stored = std::make_unique<TMouseProfileInfo>();
    if (!dm_.ReadProfileInfo(*stored, dm_.FProfileIndex)) {
        return true;
    }
    return std::memcmp(stored.get(), &dm_.FCurrentProfileInfo, sizeof(TMouseProfileInfo)) != 0;
}

void ApplySequence::SaveEverything() {
    dm_.SaveBackToCurrentProfileInfo();
    // Every profile, the current one included, is saved once to its file and once to the
    // registry; files whose bytes did not change are left alone (TuiProfile::SaveStreamToFile).
    dm_.SaveBackAllProfileInfoToFile();
    dm_.SaveBackAllProfileInfoToRegistry();
    dm_.SaveBackToProfileGroupSettingInfo();
    dm_.SaveProfileGroupSettingInfoToRegistry();
    macros_.SaveMacroSetDB();
}

void ApplySequence::SendDevicePart(ApplyResult& result, bool reportRateChanged) {
    Record(result, "update-mark 0", 0, 0, SendUpdateMark(hid_, UpdateMarkBegin));
    if (hooks_.onDeviceWritesStarted) {
        hooks_.onDeviceWritesStarted(reportRateChanged ? ProgressIntervalReportRateMs
                                                       : ProgressIntervalMs);
    }
    Record(result, "timestamp", TimestampAddress, TimestampLength,
           WriteTimestamp(hid_, LocalDateTimeNow()));
    ReadBackDpiLevel(result);

    for (int p = 0; p < DeviceProfileCount; ++p) {
        WriteProfileIfDue(result, p);
    }
    WriteUsedMacros(result);

    Record(result, "active profile " + std::to_string(dm_.FProfileIndex), ActiveProfileAddress, 1,
           WriteActiveProfile(hid_, dm_.FProfileIndex));
    ProcessEvents(hooks_.processEvents);
    Record(result, "update-mark 1", 0, 0, SendUpdateMark(hid_, UpdateMarkEnd));
    ProcessEvents(hooks_.processEvents);
    Record(result, "notify 0", 0, 0, SendNotify(hid_, NotifyValue));
    PauseProcessingEvents(hooks_.processEvents);
    SendReloadProfiles();
}

void ApplySequence::ReadBackDpiLevel(ApplyResult& result) {
    int32_t level = 0;
    result.dpiReadResult = ReadCurrentDpiIndex(hid_, level);
    result.dpiIndexReadBack = result.dpiReadResult == 0 ? level : 0;
    Record(result, "read active DPI level", ActiveProfileAddress, 0, result.dpiReadResult);
    if (result.dpiReadResult != 0) {
        // The mouse's level is not known: the level the user chose stays as it is, rather
        // than becoming level 0 because of a fault of the mouse.
        return;
    }
    int32_t& stored = dm_.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex;
    // The level is that of the mouse's active profile, which need not be the current one: a
    // new level is news for the mouse's table of the current profile, which is then sent.
    // The same level leaves the mark as it was, or every Apply would send the profile.
    const bool levelChanged = stored != level;
    stored = level;
    const bool currentWasChanged = dm_.IsProfileChanged(dm_.FProfileIndex);
    dm_.SaveBackToCurrentProfileInfo();
    dm_.SaveCurrentProfileInfoToRegistry();
    dm_.SetProfileChanged(dm_.FProfileIndex, currentWasChanged || levelChanged);
}

void ApplySequence::WriteProfileIfDue(ApplyResult& result, int profileIndex) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    dm_.ReadProfileInfo(*profile, profileIndex);
    profile->ConfigInfo.ButtonCount = AppliedButtonCount;
    // Every piece is encoded before the first write, so a refusal leaves the profile's area
    // in the mouse untouched. The digest is of exactly what would be written.
    const TEncodedProfileTables tables = EncodeProfileTables(*profile);
    const TProfileTablesDigest digest = DigestOf(tables);
    if (!dm_.IsProfileChanged(profileIndex) && writeRecord_.Matches(profileIndex, digest)) {
        return;
    }
    bool whole = false;
    try {
        whole = WriteProfile(result, profileIndex, profile->ConfigInfo.LEDConfig, tables);
    } catch (const DeviceStopped&) {
        // Part of the profile may be in the mouse: the next Apply writes it whole.
        writeRecord_.Forget(profileIndex);
        throw;
    }
    if (whole) {
        writeRecord_.Remember(profileIndex, digest);
    } else {
        writeRecord_.Forget(profileIndex);
    }
    dm_.SetProfileChanged(profileIndex, false);
    ProcessEvents(hooks_.processEvents);
}

bool ApplySequence::WriteProfile(ApplyResult& result, int profileIndex, const TLEDCONFIG& led,
                                 const TEncodedProfileTables& tables) {
    PauseProcessingEvents(hooks_.processEvents);
    const uint32_t buttons = WriteButtonTable(hid_, profileIndex, tables.Buttons);
    Record(result, OfProfile("buttons", profileIndex), ButtonTableAddress(profileIndex),
           ButtonTableLength, buttons);
    ProcessEvents(hooks_.processEvents);
    const uint32_t lighting = WriteLedBlock(hid_, profileIndex, led);
    Record(result, OfProfile("lighting", profileIndex), LedBlockAddress(profileIndex),
           LedBlockLength, lighting);
    ProcessEvents(hooks_.processEvents);
    const uint32_t dpi = WriteDpiTable(hid_, profileIndex, tables.Dpi);
    Record(result, OfProfile("DPI table", profileIndex), DpiTableAddress(profileIndex),
           DpiTableLength, dpi);
    ProcessEvents(hooks_.processEvents);
    const uint32_t rate = WriteReportRateCode(hid_, profileIndex, tables.ReportRateCode);
    Record(result, OfProfile("report rate", profileIndex), ReportRateCodeAddress(profileIndex), 1,
           rate);
    result.profilesWritten.push_back(profileIndex);
    return buttons == 0 && lighting == 0 && dpi == 0 && rate == 0;
}

void ApplySequence::WriteUsedMacros(ApplyResult& result) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    macros_.CurrentMacroClass().GetMacroKeyInfoList(*list);
    auto image = std::make_unique<TMacroSlotImage>(EncodeMacroSlots(*list));
    const std::vector<int> used = dm_.GetAllProfilesMacroIndexList();
    for (int slot = 0; slot < MacroSlotCount; ++slot) {
        if (std::find(used.begin(), used.end(), slot) == used.end()) {
            image->ByteCounts[slot] = 0;
        }
    }
    // One block write per slot, so each is reported on its own.
    for (int slot = 0; slot < MacroSlotCount; ++slot) {
        const int32_t count = image->ByteCounts[slot];
        if (count <= 0) {
            continue;
        }
        auto single = std::make_unique<TMacroSlotImage>();
        std::copy_n(image->SlotBuffers[slot], MacroSlotLength, single->SlotBuffers[slot]);
        single->ByteCounts[slot] = count;
        Record(result, "macro slot " + std::to_string(slot),
               MacroSlotAddress(MacroSlotBaseAddress, slot), static_cast<uint32_t>(count),
               WriteMacroSlots(hid_, *single));
        result.macroSlotsWritten.push_back(slot);
    }
}

void ApplySequence::SendReloadProfiles() {
    if (hooks_.sendToMonitor) {
        hooks_.sendToMonitor(MSG_MON_RELOAD_PROFILES, 1, dm_.FProfileIndex);
    }
}

uint32_t ApplySequence::NotifyProfileWritten() {
    if (running_) {
        return ApplyErrorBusy;
    }
    RunningGuard guard(running_);
    const uint32_t code = SendNotify(hid_, NotifyValue);
    PauseProcessingEvents(hooks_.processEvents);
    SendReloadProfiles();
    return code;
}

uint32_t ApplySequence::WriteLedNow(const TLEDCONFIG& led, int profileIndex) {
    if (running_) {
        return ApplyErrorBusy;
    }
    uint32_t code = 0;
    {
        RunningGuard guard(running_);
        code = WriteLedBlock(hid_, profileIndex, led);
        ForgetWrittenTables(profileIndex);
    }
    FinishQuickWrite(code);
    return code;
}

uint32_t ApplySequence::WriteDpiNow(const TDpiTableBytes& table, int profileIndex) {
    if (running_) {
        return ApplyErrorBusy;
    }
    uint32_t code = 0;
    {
        RunningGuard guard(running_);
        code = WriteDpiTable(hid_, profileIndex, table);
        ForgetWrittenTables(profileIndex);
    }
    FinishQuickWrite(code);
    return code;
}

// A pause and the notify command after a quick write; a mouse that is gone or silent gets no
// further command, and the monitor is told to reload either way.
void ApplySequence::FinishQuickWrite(uint32_t code) {
    if (EndsDeviceSequence(code)) {
        SendReloadProfiles();
        return;
    }
    {
        RunningGuard guard(running_);
        PauseProcessingEvents(hooks_.processEvents);
    }
    NotifyProfileWritten();
}

uint32_t ApplySequence::WriteDpiOfProfile(const TMouseProfileInfo& profile, int profileIndex) {
    if (running_) {
        return ApplyErrorBusy;
    }
    RunningGuard guard(running_);
    PauseProcessingEvents(hooks_.processEvents);
    const TDpiTableBytes table = EncodeDpiTable(profile);
    const uint32_t code = WriteDpiTable(hid_, profileIndex, table);
    ForgetWrittenTables(profileIndex);
    ProcessEvents(hooks_.processEvents);
    return code;
}

void ApplySequence::ForgetWrittenTables(int profileIndex) {
    // The mouse's tables of the profile are no longer those Apply recorded; the next Apply
    // writes the profile whole, whether or not the store kept this change.
    if (IsDeviceProfileIndex(profileIndex)) {
        writeRecord_.Forget(profileIndex);
    }
}

void ApplySequence::Record(ApplyResult& result, std::string what, uint32_t address, uint32_t length,
                           uint32_t code) {
    result.steps.push_back({what, address, length, code});
    if (code == 0) {
        return;
    }
    if (EndsDeviceSequence(code)) {
        DebugLog("apply: %s failed (%u), nothing more is sent", what.c_str(), code);
        throw DeviceStopped(code);
    }
    DebugLog("apply: %s failed (%u), continuing", what.c_str(), code);
}

} // namespace zrv
