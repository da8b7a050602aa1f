// The predefined key tables of the device-function unit (editing, window and browser
// shortcuts, media keys) and the host-notification masks. Built on first use, read-only
// after.
#pragma once

#include "common/ProfileRecords.h"

#include <array>
#include <cstdint>

namespace zrv {

constexpr int PredefinedTableRows = 50;
constexpr int NotifyMaskRows = 24;
constexpr uint8_t NotifyMaskRowTag = 7; // byte 0 of every notification-mask row

using ComboKeyTable = std::array<TCOMBOKEYINFO, PredefinedTableRows>;
using HidCodeTable = std::array<THID_CODE_INFO, PredefinedTableRows>;

// Copy one row; an index outside 0..49 leaves `out` unchanged.
void GetComboKeyA(int row, TCOMBOKEYINFO& out); // Ctrl + X C V A F N P S
void GetComboKeyB(int row, TCOMBOKEYINFO& out); // Alt+Tab, Alt+F4, Win + E R D L
void GetComboKeyD(int row,
                  TCOMBOKEYINFO& out); // Ctrl+W, Ctrl+pad+, Ctrl+pad-, Ctrl+Shift+Tab, Ctrl+Tab
void GetConsumerMediaKey(int row, THID_CODE_INFO& out);
void GetConsumerBrowserKey(int row, THID_CODE_INFO& out);

// The three mask bytes of button `buttonIndex` (0..23), 24-bit little-endian with only that
// button's bit set; all zero for any other index.
std::array<uint8_t, 3> GetNotifyMask(int buttonIndex);

// The button whose notification mask equals `mask`, or -1.
int NotifyMaskButton(const std::array<uint8_t, 3>& mask);

// A combination record's modifier bits (1 Alt, 2 Ctrl, 4 Shift, 8 Win) as HID modifier bits
// (1 Ctrl, 2 Shift, 4 Alt, 8 GUI); higher bits are dropped.
uint8_t ComboModifierToHidModifier(uint16_t recordModifier);

// The whole tables, for the tables without a getter and for listings.
const ComboKeyTable& ComboKeyTableA();
const ComboKeyTable& ComboKeyTableB();
const ComboKeyTable& ComboKeyTableC(); // media keys as extended virtual keys
const ComboKeyTable& ComboKeyTableD();
const HidCodeTable& HidCodeTable1(); // HID Ctrl with the usages of table A's keys
const HidCodeTable& HidCodeTable2(); // HID Alt/GUI with the usages of table B's keys
const HidCodeTable& ConsumerMediaTable();
const HidCodeTable& ConsumerBrowserTable();

} // namespace zrv
