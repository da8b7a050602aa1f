// TuiHook's life: loading the hook library, starting and stopping the capture modes, and
// choosing the source of the keys. The rules of the three modes are in TuiHookCapture.cpp.
#include "input/TuiHook.h"

#include "common/DebugLog.h"

#include <utility>

namespace zrv {

namespace {

// X key codes are evdev codes + 8 (and so are the native scan codes Qt reports on X11 and
// Wayland).
constexpr uint32_t NativeScanCodeOffset = 8;

const char* ModeName(TCaptureMode mode) {
    switch (mode) {
    case TCaptureMode::SingleKey:
        return "single key";
    case TCaptureMode::Combo:
        return "combination";
    case TCaptureMode::Macro:
        return "macro recording";
    case TCaptureMode::None:
        break;
    }
    return "none";
}

} // namespace

std::optional<TVirtualKey> VirtualKeyOfNativeScanCode(uint32_t nativeScanCode, bool numLockOn) {
    if (nativeScanCode < NativeScanCodeOffset || nativeScanCode > 0xFFFF) {
        return std::nullopt;
    }
    return EvdevToVirtualKey(static_cast<uint16_t>(nativeScanCode - NativeScanCodeOffset),
                             numLockOn);
}

TuiHook::TuiHook(const std::filesystem::path& libraryFile) {
    switch (library_.Load(libraryFile)) {
    case THookLibrary::TLoadResult::Loaded:
        FDLLLoaded = true;
        break;
    case THookLibrary::TLoadResult::CannotLoad:
        libraryMessage_ = HookLibraryMissingText;
        DebugLog("key capture: cannot load the hook library: %s", library_.LoadError().c_str());
        break;
    case THookLibrary::TLoadResult::ExportsMissing:
        DebugLog("key capture: %s", library_.LoadError().c_str());
        break;
    }
}

TuiHook::~TuiHook() {
    StopCapture();
    library_.Unload();
}

std::string TuiHook::TakeLibraryMessage() {
    return std::exchange(libraryMessage_, std::string());
}

void TuiHook::RecordKeyboardSingleKey() {
    StartCapture(TCaptureMode::SingleKey);
}

void TuiHook::StopRecordKeyboardSingleKey() {
    StopCapture();
}

void TuiHook::RecordKeyboardComboKey() {
    FLastTimeKeyboardCombo = 0;
    haveLastCombo_ = false;
    StartCapture(TCaptureMode::Combo);
}

void TuiHook::StopRecordKeyboardComboKey() {
    StopCapture();
    FLastTimeKeyboardCombo = 0;
    haveLastCombo_ = false;
}

void TuiHook::RecordKeyboardMacroKeyEx() {
    FLastMacroKey = TKBDLLHOOKSTRUCT{};
    FTotalMacroTime = 0;
    FAllKeyState.fill(0);
    FMacroKeyList.clear();
    StartCapture(TCaptureMode::Macro);
}

void TuiHook::StopRecordKeyboardMacroKeyEx() {
    StopCapture();
    if (OnStopRecordKeyboardMacroKey) {
        OnStopRecordKeyboardMacroKey(FMacroKeyList);
    }
    FMacroKeyList.clear();
}

void TuiHook::StartCapture(TCaptureMode mode) {
    StopCapture(); // at most one capture runs
    mode_ = mode;
    windowKeysDown_.fill(0);
    windowModifiers_ = 0;
    // The single key capture lets keys through; the others swallow from the first key on.
    const uint32_t flags = mode == TCaptureMode::SingleKey ? 0u : UIHOOK_TAKE_KEYBOARD;
    if (StartGlobalHook(flags)) {
        source_ = TKeySource::GlobalHook;
        DebugLog("key capture (%s): keys from the global hook", ModeName(mode));
    } else {
        source_ = TKeySource::Window;
        DebugLog("key capture (%s): keys from the capturing window only", ModeName(mode));
    }
}

void TuiHook::StopCapture() {
    StopGlobalHook();
    mode_ = TCaptureMode::None;
    source_ = TKeySource::None;
}

bool TuiHook::StartGlobalHook(uint32_t flags) {
    if (!FDLLLoaded) {
        return false;
    }
    if (!library_.CanDeliverEvents()) {
        DebugLog("key capture: the hook library cannot deliver events to this program");
        return false;
    }
    const bool running = library_.EnableKeyboardHook(&TuiHook::KeyboardHookCallback, this, flags);
    const std::string problem = library_.KeyboardHookLastError();
    if (!problem.empty()) {
        DebugLog("key capture: %s", problem.c_str());
    }
    if (!running) {
        return false;
    }
    source_ = TKeySource::GlobalHook;
    if (OnHookEventFdChanged) {
        OnHookEventFdChanged(library_.KeyboardHookFd());
    }
    return true;
}

void TuiHook::StopGlobalHook() {
    if (!FDLLLoaded) {
        return;
    }
    library_.DisableKeyboardHook();
    if (source_ == TKeySource::GlobalHook && OnHookEventFdChanged) {
        OnHookEventFdChanged(-1);
    }
    source_ = TKeySource::None;
}

int TuiHook::HookEventFd() const {
    return source_ == TKeySource::GlobalHook ? library_.KeyboardHookFd() : -1;
}

void TuiHook::DispatchHookEvents() {
    if (source_ == TKeySource::GlobalHook) {
        library_.DispatchKeyboardHook();
    }
}

void TuiHook::KeyboardHookCallback(void* userData, int32_t, uint32_t, const TKBDLLHOOKSTRUCT* event,
                                   uint8_t* block) {
    if (userData == nullptr || event == nullptr || block == nullptr) {
        return;
    }
    *block = static_cast<TuiHook*>(userData)->HandleKeyboardEvent(*event) ? 1 : 0;
}

bool TuiHook::FeedWindowKeyEvent(const TWindowKeyEvent& event) {
    if (source_ != TKeySource::Window) {
        return false;
    }
    windowModifiers_ = event.modifiers;
    TKBDLLHOOKSTRUCT record{};
    record.vkCode = event.key.VKCode;
    record.scanCode = event.scanCode;
    record.flags = (event.key.Extended ? UIHOOK_FLAG_EXTENDED : 0u) |
                   (event.released ? UIHOOK_FLAG_RELEASED : 0u);
    record.time = event.time;
    return HandleKeyboardEvent(record);
}

bool TuiHook::HandleKeyboardEvent(const TKBDLLHOOKSTRUCT& event) {
    TrackKeyState(event);
    switch (mode_) {
    case TCaptureMode::SingleKey:
        return SingleKeyCallback(event);
    case TCaptureMode::Combo:
        return ComboKeyCallback(event);
    case TCaptureMode::Macro:
        return MacroKeyCallback(event);
    case TCaptureMode::None:
        break;
    }
    return false;
}

void TuiHook::TrackKeyState(const TKBDLLHOOKSTRUCT& event) {
    if (source_ != TKeySource::GlobalHook && event.vkCode < windowKeysDown_.size()) {
        windowKeysDown_[event.vkCode] = (event.flags & UIHOOK_FLAG_RELEASED) ? 0 : 1;
    }
}

bool TuiHook::KeyDown(uint32_t vkCode) const {
    if (source_ == TKeySource::GlobalHook) {
        return library_.GetKeyboardHookKeyState(vkCode) != 0;
    }
    return vkCode < windowKeysDown_.size() && windowKeysDown_[vkCode] != 0;
}

bool TuiHook::ModifierDown(uint32_t leftKey, uint32_t rightKey, uint16_t modifierBit) const {
    if (KeyDown(leftKey) || KeyDown(rightKey)) {
        return true;
    }
    // A modifier held before the window had the focus is known only from its events' state.
    return source_ != TKeySource::GlobalHook && (windowModifiers_ & modifierBit) != 0;
}

} // namespace zrv
