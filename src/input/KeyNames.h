// Key names and HID usages. Everything that shows a key to the user, and the encoder that
// sends keys to the mouse, looks keys up here by Windows virtual-key code and a key-table
// selector (0/224 standard, 1/225 extended).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zrv {

// One row of a key table (in memory only).
struct TKeyboardInfoTable {
    std::string VKName;         // the Windows constant name of the key
    int32_t VKCode = 0;         // equal to the row index
    int32_t ScanCode = 0;       // 0 except in the VK_POWER row of the extended table
    int32_t Extended = 224;     // 224 standard row, 225 the key is an extended key
    int32_t HIDCode = -1;       // USB HID usage, -1 = none
    std::string KeyDescription; // display name (UTF-8)
};

constexpr int KeyTableRowCount = 300;
constexpr int32_t KeyRowStandard = 224;
constexpr int32_t KeyRowExtended = 225;
constexpr int32_t NoHidUsage = -1;

using KeyTable = std::array<TKeyboardInfoTable, KeyTableRowCount>;

// The two tables, built on first use (thread-safe) and read-only afterwards.
const KeyTable& StandardKeyTable();
const KeyTable& ExtendedKeyTable();

// The row a (virtual key, selector) pair names, or nullptr for a code outside 0..299.
// Selector 224 means 0 and 225 means 1; 0 picks the standard row; 1 picks the standard row
// when that key is extended by nature, else the extended row; anything else the extended row.
const TKeyboardInfoTable* FindKeyRow(int32_t AVKCode, int32_t AExtended);

// The display name, empty for a code outside 0..299.
std::string GetKeyDescription(int32_t AVKCode, int32_t AExtended);

// The HID usage, 0 for a code outside 0..299 and for keys without one.
int32_t GetKeyHIDCode(int32_t AVKCode, int32_t AExtended);

// "Alt+", "Ctrl+", "Shift+", "WIN+" for modifier bits 1, 2, 4, 8, in that order.
std::string GetModifierText(int32_t AModifier);

// Modifier bits (1 Alt, 2 Ctrl, 4 Shift, 8 Win) to the HID modifier byte (1 Ctrl, 2 Shift,
// 4 Alt, 8 GUI).
uint8_t ModifierToHIDModifier(int32_t AModifier);

} // namespace zrv
