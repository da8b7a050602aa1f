// What the key capture modes of TuiHook build: the combination being captured and the
// entries of a macro recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zrv {

// Modifier bits of a combination.
constexpr uint16_t ComboModifierAlt = 1;
constexpr uint16_t ComboModifierCtrl = 2;
constexpr uint16_t ComboModifierShift = 4;
constexpr uint16_t ComboModifierWin = 8;

#pragma pack(push, 1)
struct TCOMBOKEY {
    uint16_t nKeyValue1;
    uint16_t nKeyValue1Extended;
    uint16_t nKeyValue2;
    uint16_t nKeyValue2Extended;
    uint16_t nModifier;
};
#pragma pack(pop)
static_assert(sizeof(TCOMBOKEY) == 10);
static_assert(offsetof(TCOMBOKEY, nModifier) == 8);

constexpr uint16_t MacroHookEntryDelay = 0;
constexpr uint16_t MacroHookEntryKey = 1;

// One recorded entry: a key going down or up, or the delay before the next key event. A
// recording sets only the four numbers; the rest stays empty.
struct TMACROKEYHOOK {
    uint16_t nKeyType = MacroHookEntryDelay; // 0 delay, 1 key
    uint16_t nKeyState = 0;                  // 1 down, 0 up (0 for delays)
    uint16_t nKeyValue = 0;                  // virtual-key code, or the delay in ms
    uint16_t nKeyValueExtended = 0;          // 0/1
    double Time = 0;
    std::string MacroKeyString;
    std::string MacroKeyStateString;

    bool operator==(const TMACROKEYHOOK&) const = default;
};

// The recorded entries in order; an entry's position is its index.
using TMacroKeyList = std::vector<TMACROKEYHOOK>;

// The most entries one recording holds; later keys are neither recorded nor swallowed.
constexpr size_t MacroRecordingLimit = 500;

// The longest delay one entry holds, in milliseconds.
constexpr uint32_t MacroRecordingMaxDelay = 65535;

// The window in which a second ordinary key joins a combination, in milliseconds.
constexpr uint32_t ComboSecondKeyWindow = 100;

// Milliseconds from `earlier` to `later` on the 32-bit event clock, across its wrap-around
// after about 49.7 days. A later event stamped earlier (a clock that went back) counts as 0,
// never as a negative or huge time.
constexpr uint32_t ElapsedMs(uint32_t later, uint32_t earlier) {
    const uint32_t difference = later - earlier;
    return difference < 0x80000000u ? difference : 0;
}

} // namespace zrv
