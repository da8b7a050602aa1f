#include "input/KeyNames.h"

#include <cstdio>

namespace zrv {

namespace {

struct ListedRow {
    int32_t code;
    const char* name;
    const char* description;
    int32_t extended;
    int32_t hid;
};

// Standard table rows that replace the generated defaults (ranges are added in code below).
constexpr ListedRow StandardRows[] = {
    {0x00, "VK_NULL", "", 224, -1},
    {0x01, "VK_LBUTTON", "Mouse Left Click", 224, -1},
    {0x02, "VK_RBUTTON", "Mouse Right Click", 224, -1},
    {0x03, "VK_CANCEL", "Control Break", 224, -1},
    {0x04, "VK_MBUTTON", "Mouse Middle Click", 224, -1},
    {0x08, "VK_BACK", "BACKSPACE", 224, 0x2A},
    {0x09, "VK_TAB", "TAB", 224, 0x2B},
    {0x0C, "VK_CLEAR", "CLEAR", 224, 0x9C},
    {0x0D, "VK_RETURN", "ENTER", 224, 0x28},
    {0x10, "VK_SHIFT", "SHIFT", 224, -1},
    {0x11, "VK_CONTROL", "CTRL", 224, -1},
    {0x12, "VK_MENU", "ALT", 224, -1},
    {0x13, "VK_PAUSE", "PAUSE", 224, 0x48},
    {0x14, "VK_CAPITAL", "CAPS LOCK", 224, 0x39},
    {0x1B, "VK_ESCAPE", "ESC", 224, 0x29},
    {0x20, "VK_SPACE", "SPACEBAR", 224, 0x2C},
    {0x21, "VK_PRIOR", "PAGE UP", 224, 0x61},
    {0x22, "VK_NEXT", "PAGE DOWN", 224, 0x5B},
    {0x23, "VK_END", "END", 224, 0x59},
    {0x24, "VK_HOME", "HOME", 224, 0x5F},
    {0x25, "VK_LEFT", "LEFT ARROW", 224, 0x5C},
    {0x26, "VK_UP", "UP ARROW", 224, 0x60},
    {0x27, "VK_RIGHT", "RIGHT ARROW", 224, 0x5E},
    {0x28, "VK_DOWN", "DOWN ARROW", 224, 0x5A},
    {0x29, "VK_SELECT", "SELECT", 224, -1},
    {0x2A, "VK_PRINT", "PRINT", 224, -1},
    {0x2B, "VK_EXECUTE", "EXECUTE", 224, -1},
    {0x2C, "VK_SNAPSHOT", "PRINT SCREEN", 225, 0x46},
    {0x2D, "VK_NUMPAD0_INSERT", "Keypad 0 Insert", 224, 0x62},
    {0x2E, "VK_DELETE", "Keypad DEL", 224, 0x63},
    {0x2F, "VK_HELP", "HELP", 224, -1},
    {0x5B, "VK_LWIN", "L WIN", 225, 0xE3},
    {0x5C, "VK_RWIN", "R WIN", 225, 0xE7},
    {0x5D, "VK_APP", "APP", 225, 0x65},
    {0x6A, "VK_MULTIPLY", "Multiply", 224, 0x55},
    {0x6B, "VK_ADD", "+", 224, 0x57},
    {0x6C, "VK_SEPARATOR", "Separator", 224, 0x97},
    {0x6D, "VK_SUBTRACT", "-", 224, 0x56},
    {0x6E, "VK_DECIMAL", "Decimal", 224, 0x63},
    {0x6F, "VK_DIVIDE", "Divide", 225, 0x54},
    {0x90, "VK_NUMLOCK", "NUM LOCK", 225, 0x53},
    {0x91, "VK_SCROLL", "Scroll Lock", 224, 0x47},
    {0xA0, "VK_LSHIFT", "L SHIFT", 224, 0xE1},
    {0xA1, "VK_RSHIFT", "R SHIFT", 225, 0xE5},
    {0xA2, "VK_LCONTROL", "L CTRL", 224, 0xE0},
    {0xA3, "VK_RCONTROL", "R CTRL", 225, 0xE4},
    {0xA4, "VK_LMENU", "L ALT", 224, 0xE2},
    {0xA5, "VK_RMENU", "R ALT", 225, 0xE6},
    // Browser, volume, media and launch keys carry Consumer page usages.
    {0xA6, "VK_BROWSER_BACK", "BROWSER_BACK", 225, 0x224},
    {0xA7, "VK_BROWSER_FORWARD", "BROWSER_FORWARD", 225, 0x225},
    {0xA8, "VK_BROWSER_REFRESH", "BROWSER_REFRESH", 225, 0x227},
    {0xA9, "VK_BROWSER_STOP", "BROWSER_STOP", 225, 0x226},
    {0xAA, "VK_BROWSER_SEARCH", "BROWSER_SEARCH", 225, 0x221},
    {0xAB, "VK_BROWSER_FAVORITES", "BROWSER_FAVORITES", 225, 0x22A},
    {0xAC, "VK_BROWSER_HOME", "BROWSER_HOME", 225, 0x223},
    {0xAD, "VK_VOLUME_MUTE", "VOLUME_MUTE", 225, 0xE2},
    {0xAE, "VK_VOLUME_DOWN", "VOLUME_DOWN", 225, 0xEA},
    {0xAF, "VK_VOLUME_UP", "VOLUME_UP", 225, 0xE9},
    {0xB0, "VK_MEDIA_NEXT_TRACK", "MEDIA_NEXT_TRACK", 225, 0xB5},
    {0xB1, "VK_MEDIA_PREV_TRACK", "MEDIA_PREV_TRACK", 225, 0xB6},
    {0xB2, "VK_MEDIA_STOP", "MEDIA_STOP", 225, 0xB7},
    {0xB3, "VK_MEDIA_PLAY_PAUSE", "MEDIA_PLAY_PAUSE", 225, 0xCD},
    {0xB4, "VK_LAUNCH_MAIL", "LAUNCH_MAIL", 225, 0x18A},
    {0xB5, "VK_LAUNCH_MEDIA_SELECT", "LAUNCH_MEDIA_SELECT", 225, 0x183},
    {0xB6, "VK_LAUNCH_APP1", "LAUNCH_APP1", 225, 0x194},
    {0xB7, "VK_LAUNCH_APP2", "LAUNCH_APP2", 225, 0x192},
    {0xBA, "VK_OEM_1", ";:", 224, 0x33},
    {0xBB, "VK_OEM_PLUS", "+=", 224, 0x2E},
    {0xBC, "VK_OEM_COMMA", ",<", 224, 0x36},
    {0xBD, "VK_OEM_MINUS", "-_", 224, 0x2D},
    {0xBE, "VK_OEM_PERIOD", ".>", 224, 0x37},
    {0xBF, "VK_OEM_2", "/?", 224, 0x38},
    {0xC0, "VK_OEM_3", "~`", 224, 0x35},
    {0xDB, "VK_OEM_4", "[{", 224, 0x2F},
    {0xDC, "VK_OEM_5", "\\|", 224, 0x31},
    {0xDD, "VK_OEM_6", "]}", 224, 0x30},
    {0xDE, "VK_OEM_7", "'\"", 224, 0x34},
    {0xDF, "VK_OEM_8", "None", 224, -1},
    {0xE1, "VK_OEM_AX", "AX", 224, -1},
    {0xE2, "VK_OEM_102", "\\|", 224, -1},
};

// Standard codes the table marks as "Undefined" with a two-digit name.
constexpr int32_t UndefinedStandardCodes[] = {
    0x05, 0x06, 0x07, 0x0A, 0x0B, 0x0E, 0x0F, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A,
    0x1C, 0x1D, 0x1E, 0x1F, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x5E, 0x5F,
    0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x93, 0x94, 0x95, 0x96,
    0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xE0,
};

// The extended table's rows: the dedicated navigation keys and keypad Enter.
constexpr ListedRow ExtendedRows[] = {
    {0x0D, "VK_RETURN", "ENTER", 225, 0x58},    {0x21, "VK_PRIOR", "PAGE UP", 225, 0x4B},
    {0x22, "VK_NEXT", "PAGE DOWN", 225, 0x4E},  {0x23, "VK_END", "END", 225, 0x4D},
    {0x24, "VK_HOME", "HOME", 225, 0x4A},       {0x25, "VK_LEFT", "LEFT ARROW", 225, 0x50},
    {0x26, "VK_UP", "UP ARROW", 225, 0x52},     {0x27, "VK_RIGHT", "RIGHT ARROW", 225, 0x4F},
    {0x28, "VK_DOWN", "DOWN ARROW", 225, 0x51}, {0x2D, "VK_INSERT", "INS", 225, 0x49},
    {0x2E, "VK_DELETE", "DEL", 225, 0x4C},
};

// The power key shows its own name and sends the Keyboard Power usage rather than
// repeating the Delete row, so a captured power key can never delete anything.
constexpr int32_t PowerKeyCode = 0xFF;
constexpr int32_t PowerKeyScanCode = 0x5E;
constexpr int32_t HidKeyboardPower = 0x66;

std::string HexDigits(int32_t value, int width) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", width, static_cast<unsigned>(value));
    return text;
}

void FillDefaults(KeyTable& table, int32_t extended) {
    for (int32_t code = 0; code < KeyTableRowCount; ++code) {
        auto& row = table[code];
        row.VKName = "VK_UNDEFINED_" + HexDigits(code, 3);
        row.VKCode = code;
        row.ScanCode = 0;
        row.Extended = extended;
        row.HIDCode = NoHidUsage;
        row.KeyDescription = "UNDEFINED_" + HexDigits(code, 3);
    }
}

void Put(KeyTable& table, int32_t code, std::string name, std::string description, int32_t extended,
         int32_t hid) {
    auto& row = table[code];
    row.VKName = std::move(name);
    row.Extended = extended;
    row.HIDCode = hid;
    row.KeyDescription = std::move(description);
}

void PutListed(KeyTable& table, const ListedRow& listed) {
    Put(table, listed.code, listed.name, listed.description, listed.extended, listed.hid);
}

void PutRanges(KeyTable& table) {
    for (int32_t digit = 0; digit <= 9; ++digit) {
        const std::string text = std::to_string(digit);
        Put(table, 0x30 + digit, "VK_" + text, text, KeyRowStandard,
            digit == 0 ? 0x27 : 0x1D + digit);
        Put(table, 0x60 + digit, "VK_NUMPAD" + text, "NUMPAD " + text, KeyRowStandard,
            digit == 0 ? 0x62 : 0x58 + digit);
    }
    for (int32_t letter = 0; letter < 26; ++letter) {
        const std::string text(1, static_cast<char>('A' + letter));
        Put(table, 0x41 + letter, "VK_" + text, text, KeyRowStandard, 0x04 + letter);
    }
    for (int32_t number = 1; number <= 24; ++number) {
        const std::string text = "F" + std::to_string(number);
        const int32_t hid = number <= 12 ? 0x39 + number : 0x68 + (number - 13);
        Put(table, 0x6F + number, "VK_" + text, text, KeyRowStandard, hid);
    }
}

KeyTable BuildStandardTable() {
    KeyTable table;
    FillDefaults(table, KeyRowStandard);
    for (const int32_t code : UndefinedStandardCodes) {
        Put(table, code, "VK_UNDEFINED_" + HexDigits(code, 2), "Undefined", KeyRowStandard,
            NoHidUsage);
    }
    PutRanges(table);
    for (const auto& listed : StandardRows) {
        PutListed(table, listed);
    }
    return table;
}

KeyTable BuildExtendedTable() {
    KeyTable table;
    FillDefaults(table, KeyRowExtended);
    for (const auto& listed : ExtendedRows) {
        PutListed(table, listed);
    }
    Put(table, PowerKeyCode, "VK_POWER", "POWER", KeyRowExtended, HidKeyboardPower);
    table[PowerKeyCode].ScanCode = PowerKeyScanCode;
    return table;
}

int32_t NormalisedSelector(int32_t selector) {
    if (selector == KeyRowStandard) {
        return 0;
    }
    if (selector == KeyRowExtended) {
        return 1;
    }
    return selector;
}

} // namespace

const KeyTable& StandardKeyTable() {
    static const KeyTable table = BuildStandardTable();
    return table;
}

const KeyTable& ExtendedKeyTable() {
    static const KeyTable table = BuildExtendedTable();
    return table;
}

const TKeyboardInfoTable* FindKeyRow(int32_t AVKCode, int32_t AExtended) {
    if (AVKCode < 0 || AVKCode >= KeyTableRowCount) {
        return nullptr;
    }
    const auto& standard = StandardKeyTable()[AVKCode];
    switch (NormalisedSelector(AExtended)) {
    case 0:
        return &standard;
    case 1:
        return standard.Extended == KeyRowExtended ? &standard : &ExtendedKeyTable()[AVKCode];
    default:
        return &ExtendedKeyTable()[AVKCode];
    }
}

std::string GetKeyDescription(int32_t AVKCode, int32_t AExtended) {
    const auto* row = FindKeyRow(AVKCode, AExtended);
    return row ? row->KeyDescription : std::string();
}

int32_t GetKeyHIDCode(int32_t AVKCode, int32_t AExtended) {
    const auto* row = FindKeyRow(AVKCode, AExtended);
    return row && row->HIDCode != NoHidUsage ? row->HIDCode : 0;
}

std::string GetModifierText(int32_t AModifier) {
    std::string text;
    if (AModifier & 1) {
        text += "Alt+";
    }
    if (AModifier & 2) {
        text += "Ctrl+";
    }
    if (AModifier & 4) {
        text += "Shift+";
    }
    if (AModifier & 8) {
        text += "WIN+";
    }
    return text;
}

uint8_t ModifierToHIDModifier(int32_t AModifier) {
    const uint8_t m = static_cast<uint8_t>(AModifier & 0xFF);
    return static_cast<uint8_t>(((m << 2) & 7) | ((m >> 1) & 3) | (m & 8));
}

} // namespace zrv
