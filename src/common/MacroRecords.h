// Macro records: one action, one macro, a profile's macro list, a named macro set and the
// whole macro database image. Their bytes are stored in profile files, in the registry and
// in the macro database file, so every size and offset below is a storage format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zrv {

enum MacroActionType : uint16_t {
    MACRO_ACTION_MOUSE = 1,
    MACRO_ACTION_KEY = 4,
    MACRO_ACTION_MEDIA = 5,
    MACRO_ACTION_DELAY = 6,
    MACRO_ACTION_LOOP = 7, // device form only, never in an action list
};

constexpr uint16_t KEY_STATE_UP = 0;
constexpr uint16_t KEY_STATE_DOWN = 1;

constexpr int MacroActionSlots = 128;  // action slots of one macro record
constexpr int MacroActionLimit = 59;   // actions the editor and the device form accept
constexpr int MacroListSlots = 30;     // macros of one profile's macro list
constexpr int MacroSetMacroSlots = 31; // macro slots of one set in the database
constexpr int MacroSetSlots = 21;      // sets of the database
constexpr int MacroNameLength = 50;    // UTF-16 code units
constexpr int MacroSetNameLength = 30; // UTF-16 code units

#pragma pack(push, 1)

// One action. Bytes 4 and 5 carry a different meaning for each action type; the aliases
// name the same two bytes.
struct TMACROKEY {
    uint16_t nKeyType;
    uint16_t nKeyState;
    union {
        uint8_t VALUE1;
        uint8_t MouseKeyValue;
        uint8_t MOUSE_X;
        uint8_t WHEEL_VALUE;
        uint8_t nKeyValue;
        uint8_t MediaKey_L;
        uint8_t DELAY_L;
        uint8_t LOOP_L;
    };
    union {
        uint8_t VALUE2;
        uint8_t MouseKey_Index;
        uint8_t MOUSE_Y;
        uint8_t WHEEL_Index;
        uint8_t nKeyExtended;
        uint8_t MediaKey_H;
        uint8_t DELAY_H;
        uint8_t LOOP_H;
    };

    // The 16-bit identity of a mouse, key or media action: VALUE2 * 256 + VALUE1. For keys
    // the extended flag is part of it (main Enter 0x000D, keypad Enter 0x010D).
    uint16_t actionKeyCode() const { return static_cast<uint16_t>(VALUE2 << 8 | VALUE1); }
    uint16_t delayMs() const { return static_cast<uint16_t>(DELAY_H << 8 | DELAY_L); }
};
static_assert(sizeof(TMACROKEY) == 6);
static_assert(offsetof(TMACROKEY, nKeyState) == 2);
static_assert(offsetof(TMACROKEY, VALUE1) == 4);
static_assert(offsetof(TMACROKEY, VALUE2) == 5);

struct TMACROKEYINFO {
    TMACROKEY MacroList[MacroActionSlots];
    int32_t MacroListCount;
    uint16_t nAutoAddDelay;
    uint8_t nLoopRunWhenPressed;
    uint8_t Pad775;
    uint16_t nLoopCount;
    uint16_t nMacroIndex;
    uint8_t MacroUse;
    uint8_t Pad781;
    char16_t szMacroName[MacroNameLength];
    uint8_t Pad882[2]; // receives the terminating NUL of a 50-character name
    uint32_t Version;
    int32_t HaveErrors;
    int32_t ErrorCount;
};
static_assert(sizeof(TMACROKEYINFO) == 896);
static_assert(offsetof(TMACROKEYINFO, MacroListCount) == 768);
static_assert(offsetof(TMACROKEYINFO, nAutoAddDelay) == 772);
static_assert(offsetof(TMACROKEYINFO, nLoopRunWhenPressed) == 774);
static_assert(offsetof(TMACROKEYINFO, nLoopCount) == 776);
static_assert(offsetof(TMACROKEYINFO, nMacroIndex) == 778);
static_assert(offsetof(TMACROKEYINFO, MacroUse) == 780);
static_assert(offsetof(TMACROKEYINFO, szMacroName) == 782);
static_assert(offsetof(TMACROKEYINFO, Pad882) == 882);
static_assert(offsetof(TMACROKEYINFO, Version) == 884);
static_assert(offsetof(TMACROKEYINFO, HaveErrors) == 888);
static_assert(offsetof(TMACROKEYINFO, ErrorCount) == 892);

struct TMACROKEYINFOLIST {
    TMACROKEYINFO MacroInfos[MacroListSlots];
    uint16_t nMacroInfoCount;
    uint8_t Pad26882[2];
};
static_assert(sizeof(TMACROKEYINFOLIST) == 26884);
static_assert(offsetof(TMACROKEYINFOLIST, nMacroInfoCount) == 26880);

struct TuiMacroListOfMacroSet {
    char16_t MacroSetName[MacroSetNameLength];
    uint16_t MacroArrayCount;
    uint8_t Pad62[2];
    TMACROKEYINFO MacroArrays[MacroSetMacroSlots];
};
static_assert(sizeof(TuiMacroListOfMacroSet) == 27840);
static_assert(offsetof(TuiMacroListOfMacroSet, MacroArrayCount) == 60);
static_assert(offsetof(TuiMacroListOfMacroSet, MacroArrays) == 64);

struct TuiMacroSetDb {
    uint16_t MacroSetArrayCount;
    uint8_t Pad2[2];
    TuiMacroListOfMacroSet MacroSetArrays[MacroSetSlots];

    // Over half a megabyte: an image made with plain `new` comes zeroed from the system, so
    // the parts never written take no memory and no time to clear.
    static void* operator new(std::size_t size) {
        if (void* image = std::calloc(1, size))
            return image;
        throw std::bad_alloc();
    }
    static void operator delete(void* image) noexcept { std::free(image); }
};
static_assert(sizeof(TuiMacroSetDb) == 584644);
static_assert(offsetof(TuiMacroSetDb, MacroSetArrays) == 4);

#pragma pack(pop)

} // namespace zrv
