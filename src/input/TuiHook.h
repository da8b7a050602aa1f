// TuiHook: captures keyboard input while a capture dialog or the macro recorder runs, in one
// of three modes (a single key, a key combination, a macro recording with its delays), and
// reports it in the program's terms: virtual-key code, extended flag, down/up, key name,
// delays in milliseconds.
//
// Keys come from one of two sources, fed into the same rules:
//   - the global hook of libuiHook.so (every key of the desktop). Its events are read from a
//     descriptor: the owner watches HookEventFd() (OnHookEventFdChanged tells when it
//     changes) and calls DispatchHookEvents() when it is readable; the events then arrive on
//     the owner's thread. HookEventBridge (TuiHookQt.h) does this in a Qt program.
//   - the key events of the capturing window itself, given to FeedWindowKeyEvent(), where no
//     global hook can run (a Wayland session, no X server, the library missing). Capture
//     then works while the window has the focus.
//
// A component loads the library when it is created and unloads it when destroyed; one
// capturing component is alive at a time (the library runs one hook per process).
#pragma once

#include "input/EvdevKeyMap.h"
#include "input/HookLibrary.h"
#include "input/HookRecords.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace zrv {

enum class TKeySource { None, GlobalHook, Window };
enum class TCaptureMode { None, SingleKey, Combo, Macro };

// A key event of the capturing window, already resolved to its virtual key.
struct TWindowKeyEvent {
    TVirtualKey key;
    uint32_t scanCode = 0; // the evdev code when known
    bool released = false;
    uint32_t time = 0;      // milliseconds
    uint16_t modifiers = 0; // the ComboModifier bits the window reports as held
};

// The virtual key of a native scan code as the window system gives it with key events (the
// X key code, evdev code + 8, on X11 and Wayland), or nothing.
std::optional<TVirtualKey> VirtualKeyOfNativeScanCode(uint32_t nativeScanCode, bool numLockOn);

class TuiHook {
public:
    explicit TuiHook(const std::filesystem::path& libraryFile = HookLibraryFile());
    ~TuiHook();
    TuiHook(const TuiHook&) = delete;
    TuiHook& operator=(const TuiHook&) = delete;

    // The library and its four entry points are available.
    bool DLLLoaded() const { return FDLLLoaded; }

    // HookLibraryMissingText when the library could not be loaded, the first time it is
    // asked; empty otherwise. The owner shows it (caption HookLibraryMissingCaption), so the
    // message appears once per component.
    std::string TakeLibraryMessage();

    std::function<void(int32_t Key, uint32_t ScanKey, int32_t AState, int32_t AKeyExtended,
                       const std::string& SingleKeyString, bool& ABlocked)>
        OnRecordKeyboardSingleKey;
    std::function<void(int32_t Key1, int32_t Key1Extended, int32_t Key2, int32_t Key2Extended,
                       int32_t Modifier, const std::string& ComboKeyString)>
        OnRecordKeyboardComboKey;
    std::function<void(int32_t MacroType, int32_t Key1, int32_t AState, int32_t Extended,
                       double Time, uint32_t TotalTime, const std::string& MacroKeyString,
                       const std::string& MacroKeyStateString, const TMacroKeyList& KeyList)>
        OnRecordKeyboardMacroKeyEx;
    std::function<void(const TMacroKeyList& KeyoboardRecordList)> OnStopRecordKeyboardMacroKey;

    void RecordKeyboardSingleKey();
    void StopRecordKeyboardSingleKey();
    void RecordKeyboardComboKey();
    void StopRecordKeyboardComboKey();
    // Starts a new recording (the previous entries are dropped).
    void RecordKeyboardMacroKeyEx();
    // Reports the entries to OnStopRecordKeyboardMacroKey, then empties the list.
    void StopRecordKeyboardMacroKeyEx();

    TCaptureMode Mode() const { return mode_; }
    TKeySource ActiveSource() const { return source_; }

    // The global hook's descriptor while it runs, -1 otherwise.
    int HookEventFd() const;
    std::function<void(int fd)> OnHookEventFdChanged;
    // Reads the global hook's pending events on the owner's thread.
    void DispatchHookEvents();

    // A key event of the capturing window. Ignored unless the window is the active source
    // (the global hook sees the same key). Answers whether the capture swallows it.
    bool FeedWindowKeyEvent(const TWindowKeyEvent& event);

    // One event record from either source through the rules of the current mode. Answers the
    // block flag: true when the event is to be swallowed.
    bool HandleKeyboardEvent(const TKBDLLHOOKSTRUCT& event);

    const TCOMBOKEY& ComboKeyInfo() const { return FComboKeyInfo; }
    const std::string& ComboKeyString() const { return FComboKeyString; }
    const TMacroKeyList& MacroKeyList() const { return FMacroKeyList; }

private:
    static void KeyboardHookCallback(void* userData, int32_t hookCode, uint32_t message,
                                     const TKBDLLHOOKSTRUCT* event, uint8_t* block);
    void StartCapture(TCaptureMode mode);
    void StopCapture();
    bool StartGlobalHook(uint32_t flags);
    void StopGlobalHook();
    void TrackKeyState(const TKBDLLHOOKSTRUCT& event);
    bool KeyDown(uint32_t vkCode) const;
    bool ModifierDown(uint32_t leftKey, uint32_t rightKey, uint16_t modifierBit) const;

    bool SingleKeyCallback(const TKBDLLHOOKSTRUCT& event);
    bool ComboKeyCallback(const TKBDLLHOOKSTRUCT& event);
    std::string ReadComboModifiers();
    void PlaceComboKey(uint16_t vkCode, uint16_t extended, uint32_t time);
    bool MacroKeyCallback(const TKBDLLHOOKSTRUCT& event);
    bool IsMacroRepeat(const TKBDLLHOOKSTRUCT& event) const;
    void AppendMacroEntry(uint16_t type, uint16_t state, uint16_t value, uint16_t extended);

    THookLibrary library_;
    bool FDLLLoaded = false;
    std::string libraryMessage_;
    TCaptureMode mode_ = TCaptureMode::None;
    TKeySource source_ = TKeySource::None;
    bool unusableLogged_ = false;

    // The window source's key state: keys seen going down, and the modifiers it reports.
    std::array<uint8_t, 256> windowKeysDown_{};
    uint16_t windowModifiers_ = 0;

    TCOMBOKEY FComboKeyInfo{};
    std::string FComboKeyString;
    uint32_t FLastTimeKeyboardCombo = 0;
    bool haveLastCombo_ = false; // FLastTimeKeyboardCombo holds a key-down's time

    TMacroKeyList FMacroKeyList;
    TKBDLLHOOKSTRUCT FLastMacroKey{};
    uint32_t FTotalMacroTime = 0;
    std::array<uint8_t, 256> FAllKeyState{};
};

} // namespace zrv
