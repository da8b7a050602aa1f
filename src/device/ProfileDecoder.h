// The inverse of the encoders: turns the bytes the mouse keeps in its configuration memory
// back into profile and macro records. Decoding what an encoder produced and encoding the
// result again gives the same bytes. Only the fields the mouse carries are filled; the
// caller starts from a record of its own (usually zeroed) for the rest. Bytes no encoder can
// produce and no record can hold raise DecoderError naming the field.
#pragma once

#include "common/MacroRecords.h"
#include "common/ProfileRecords.h"
#include "device/ProfileEncoder.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace zrv {

class DecoderError : public std::runtime_error {
public:
    explicit DecoderError(const std::string& text) : std::runtime_error(text) {}
};

// Function-table row given to an entry whose code has no menu entry of its own (codes 11
// and 12, unknown codes, consumer usages outside the predefined tables): the DISABLE row,
// so the window shows a caption it knows.
constexpr uint16_t GenericFunctionRow = 48;

// ButtonCount and the first ButtonCount entries of `config.ButtonFuncInfo`: each entry is
// cleared and rebuilt as the window builds it (class, row, menu ID and code), with the row
// of the predefined entry whose data matches (CUT, PLAY/PAUSE, ...) when there is one. A
// macro entry gets its index, repeat flag and action count; its actions are in the slot.
void DecodeButtonTable(const TButtonTableBytes& table, TMOUSECONFIGINFO& config);
// One entry from its four bytes.
void DecodeButtonEntry(const std::array<uint8_t, 4>& bytes, int button, TBUTTONFUNCINFO& entry);
// CPILevel, CurrentCPIIndex, and X, Y, Enabled of levels 0..4.
void DecodeDpiTable(const TDpiTableBytes& table, TMOUSECONFIGINFO& config);
// The rate in Hz; DecoderError for a code that is none of 8, 4, 2, 1.
uint16_t DecodeReportRateCode(uint8_t code);
TLEDCONFIG DecodeLedBlock(const std::array<uint8_t, LedBlockLength>& block);
TMACROKEY DecodeMacroAction(const TMacroActionBytes& bytes);
// A macro slot as a button table entry names it: `bytes` holds the actions and the
// terminator (3 * (actions + 1) bytes). Fills MacroList, MacroListCount and nLoopCount;
// nLoopRunWhenPressed comes from the button entry.
void DecodeMacroSlot(std::span<const uint8_t> bytes, TMACROKEYINFO& macro);

// The data of a function-table row that fixes it (the combinations of BASIC and ADVANCED, the
// consumer usages of ADVANCED and MEDIA, usage 0 of DISABLE), set into `entry` as the window
// sets it; false for a row without such data.
bool FillPredefinedEntryData(int row, TBUTTONFUNCINFO& entry);

// The FunctionClass the window gives an entry of device function code `code`.
uint8_t FunctionClassOfCode(int32_t code);

// The HID modifier bits of a combination as the record's modifier bits (the inverse of
// ComboModifierToHidModifier).
uint16_t HidModifierToComboModifier(uint8_t hidModifier);
// A (virtual key, selector) pair whose HID usage is `usage`, trying the standard table
// first; false when no key has that usage.
bool KeyOfHidUsage(int32_t usage, uint16_t& virtualKey, uint16_t& selector);

} // namespace zrv
