// The names a profile document uses for values the records keep as numbers: functions,
// keys, modifiers and the lighting settings. Shared by writing and reading, so that the two
// stay each other's inverse.
#pragma once

#include "common/ProfileRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zrv::profile_json {

// Functions without a menu entry of their own.
inline constexpr char ConsumerKeyFunction[] = "CONSUMER KEY";     // code 14, any usage
inline constexpr char FunctionValueFunction[] = "FUNCTION VALUE"; // codes 11, 12
inline constexpr char DeviceCodeFunction[] = "DEVICE CODE";       // any other code

// How a document names an entry: the caption of its function-table row when the row fits
// the entry (same code and, for predefined rows, the same data), otherwise the row the
// entry's code and data point to, otherwise one of the names above. `row` is -1 then.
struct FunctionName {
    std::string name;
    int row = -1;
};
FunctionName NameOfFunction(const TBUTTONFUNCINFO& entry, int button);

// Every function name a document may use, in menu order (for error messages).
std::vector<std::string> FunctionNames();
// The function-table row of a menu caption, or -1.
int RowOfFunctionName(const std::string& name);

// Keys by the Windows constant name of their virtual-key code ("VK_A", "VK_RETURN").
std::string KeyName(uint16_t virtualKey);
std::optional<uint16_t> KeyCodeOfName(const std::string& name);

// "Alt", "Ctrl", "Shift", "Win" for record bits 1, 2, 4, 8.
std::vector<std::string> ModifierNames(uint16_t bits);
std::optional<uint16_t> ModifierBit(const std::string& name);
inline const std::vector<std::string> AllModifierNames{"Alt", "Ctrl", "Shift", "Win"};

// Lighting values by name; a value without one is written as its number.
struct NamedValue {
    const char* name;
    uint8_t value;
};
inline constexpr NamedValue BrightnessNames[] = {{"low", 1}, {"middle", 2}, {"high", 3}};
inline constexpr NamedValue BreathingSpeedNames[] = {
    {"full light", 0}, {"high", 1}, {"middle", 3}, {"low", 6}};
inline constexpr NamedValue LightModeNames[] = {{"off", 1},     {"standard", 2},
                                                {"up/down", 4}, {"left/right", 8},
                                                {"cycle", 16},  {"breathing", 32}};
inline constexpr NamedValue MouseButtonNames[] = {{"left", 1}, {"right", 2}, {"middle", 4}};

} // namespace zrv::profile_json
