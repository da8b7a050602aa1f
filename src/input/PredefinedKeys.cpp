#include "input/PredefinedKeys.h"

#include "input/KeyNames.h"

#include <span>

namespace zrv {

namespace {

// Record modifier bits.
constexpr uint16_t ModAlt = 1;
constexpr uint16_t ModCtrl = 2;
constexpr uint16_t ModShift = 4;
constexpr uint16_t ModWin = 8;

// HID modifier bits.
constexpr uint16_t HidCtrl = 1;
constexpr uint16_t HidAlt = 4;
constexpr uint16_t HidGui = 8;

// Windows virtual-key codes used by the tables.
constexpr uint16_t VkTab = 0x09;
constexpr uint16_t VkF4 = 0x73;
constexpr uint16_t VkAdd = 0x6B;
constexpr uint16_t VkSubtract = 0x6D;

constexpr uint16_t SelectorStandard = 0;
constexpr uint16_t SelectorExtended = 1;

struct KeyWithModifier {
    uint16_t modifier;
    uint16_t key;
};

constexpr uint16_t Key(char letter) {
    return static_cast<uint16_t>(letter);
}

// Cut, copy, paste, select all, find, new, print, save.
constexpr KeyWithModifier ComboRowsA[] = {
    {ModCtrl, Key('X')}, {ModCtrl, Key('C')}, {ModCtrl, Key('V')}, {ModCtrl, Key('A')},
    {ModCtrl, Key('F')}, {ModCtrl, Key('N')}, {ModCtrl, Key('P')}, {ModCtrl, Key('S')},
};
// Switch window, close window, open explorer, run, show desktop, lock.
constexpr KeyWithModifier ComboRowsB[] = {
    {ModAlt, VkTab},    {ModAlt, VkF4},     {ModWin, Key('E')},
    {ModWin, Key('R')}, {ModWin, Key('D')}, {ModWin, Key('L')},
};
// Play/pause, stop, previous, next, volume up, volume down, mute, media select.
constexpr KeyWithModifier MediaKeys[] = {
    {0, 0xB3}, {0, 0xB2}, {0, 0xB1}, {0, 0xB0}, {0, 0xAF}, {0, 0xAE}, {0, 0xAD}, {0, 0xB5},
};
// Home, back, forward, stop, refresh, search, favourites, mail.
constexpr KeyWithModifier BrowserKeys[] = {
    {0, 0xAC}, {0, 0xA6}, {0, 0xA7}, {0, 0xA9}, {0, 0xA8}, {0, 0xAA}, {0, 0xAB}, {0, 0xB4},
};
// Close tab, zoom in, zoom out, previous tab, next tab.
constexpr KeyWithModifier ComboRowsD[] = {
    {ModCtrl, Key('W')},         {ModCtrl, VkAdd}, {ModCtrl, VkSubtract},
    {ModCtrl | ModShift, VkTab}, {ModCtrl, VkTab},
};
constexpr KeyWithModifier HidRows1[] = {
    {HidCtrl, Key('X')}, {HidCtrl, Key('C')}, {HidCtrl, Key('V')}, {HidCtrl, Key('A')},
    {HidCtrl, Key('F')}, {HidCtrl, Key('N')}, {HidCtrl, Key('P')}, {HidCtrl, Key('S')},
};
constexpr KeyWithModifier HidRows2[] = {
    {HidAlt, VkTab},    {HidAlt, VkF4},     {HidGui, Key('E')},
    {HidGui, Key('R')}, {HidGui, Key('D')}, {HidGui, Key('L')},
};

ComboKeyTable BuildComboTable(std::span<const KeyWithModifier> rows, uint16_t selector) {
    ComboKeyTable table{};
    for (size_t index = 0; index < rows.size(); ++index) {
        table[index].nModifier = rows[index].modifier;
        table[index].nKeyValue1 = rows[index].key;
        table[index].nKey1Extended = selector;
    }
    return table;
}

// A usage the key tables do not know (or report as 0xFFFF) is stored as 0.
uint16_t UsageOf(uint16_t key, uint16_t selector) {
    const int32_t usage = GetKeyHIDCode(key, selector);
    return usage > 0 && usage < 0xFFFF ? static_cast<uint16_t>(usage) : 0;
}

HidCodeTable BuildHidTable(std::span<const KeyWithModifier> rows, uint16_t selector) {
    HidCodeTable table{};
    for (size_t index = 0; index < rows.size(); ++index) {
        table[index].nModifier = rows[index].modifier;
        table[index].nKeyValue1 = UsageOf(rows[index].key, selector);
        table[index].nKeyValue2 = UsageOf(0, selector);
    }
    return table;
}

template <typename Row, typename Table> void CopyRow(const Table& table, int row, Row& out) {
    if (row >= 0 && row < PredefinedTableRows) {
        out = table[static_cast<size_t>(row)];
    }
}

} // namespace

const ComboKeyTable& ComboKeyTableA() {
    static const ComboKeyTable table = BuildComboTable(ComboRowsA, SelectorStandard);
    return table;
}
const ComboKeyTable& ComboKeyTableB() {
    static const ComboKeyTable table = BuildComboTable(ComboRowsB, SelectorStandard);
    return table;
}
const ComboKeyTable& ComboKeyTableC() {
    static const ComboKeyTable table = BuildComboTable(MediaKeys, SelectorExtended);
    return table;
}
const ComboKeyTable& ComboKeyTableD() {
    static const ComboKeyTable table = BuildComboTable(ComboRowsD, SelectorStandard);
    return table;
}
const HidCodeTable& HidCodeTable1() {
    static const HidCodeTable table = BuildHidTable(HidRows1, SelectorStandard);
    return table;
}
const HidCodeTable& HidCodeTable2() {
    static const HidCodeTable table = BuildHidTable(HidRows2, SelectorStandard);
    return table;
}
const HidCodeTable& ConsumerMediaTable() {
    static const HidCodeTable table = BuildHidTable(MediaKeys, SelectorExtended);
    return table;
}
const HidCodeTable& ConsumerBrowserTable() {
    static const HidCodeTable table = BuildHidTable(BrowserKeys, SelectorExtended);
    return table;
}

void GetComboKeyA(int row, TCOMBOKEYINFO& out) {
    CopyRow(ComboKeyTableA(), row, out);
}
void GetComboKeyB(int row, TCOMBOKEYINFO& out) {
    CopyRow(ComboKeyTableB(), row, out);
}
void GetComboKeyD(int row, TCOMBOKEYINFO& out) {
    CopyRow(ComboKeyTableD(), row, out);
}
void GetConsumerMediaKey(int row, THID_CODE_INFO& out) {
    CopyRow(ConsumerMediaTable(), row, out);
}
void GetConsumerBrowserKey(int row, THID_CODE_INFO& out) {
    CopyRow(ConsumerBrowserTable(), row, out);
}

std::array<uint8_t, 3> GetNotifyMask(int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex >= NotifyMaskRows) {
        return {0, 0, 0};
    }
    const uint32_t bit = 1u << buttonIndex;
    return {static_cast<uint8_t>(bit), static_cast<uint8_t>(bit >> 8),
            static_cast<uint8_t>(bit >> 16)};
}

int NotifyMaskButton(const std::array<uint8_t, 3>& mask) {
    for (int button = 0; button < NotifyMaskRows; ++button) {
        if (GetNotifyMask(button) == mask) {
            return button;
        }
    }
    return -1;
}

uint8_t ComboModifierToHidModifier(uint16_t recordModifier) {
    return ModifierToHIDModifier(recordModifier & 0x0F);
}

} // namespace zrv
