#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace zrv;

namespace {

struct DescriptionCase {
    int32_t code;
    int32_t selector;
    const char* description;
};

struct UsageCase {
    int32_t code;
    int32_t selector;
    int32_t usage;
};

} // namespace

TEST(KeyNames, DescriptionsFollowTheRowSelection) {
    const DescriptionCase cases[] = {
        {0x41, 0, "A"},
        {0x41, 224, "A"},
        {0x41, 1, "UNDEFINED_041"}, // the extended table has no row for A
        {0x41, 225, "UNDEFINED_041"},
        {0x5B, 1, "L WIN"}, // a standard row marked extended answers for selector 1
        {0x5B, 0, "L WIN"},
        {0x2E, 0, "Keypad DEL"},
        {0x2E, 1, "DEL"},
        {0x2D, 0, "Keypad 0 Insert"},
        {0x2D, 225, "INS"},
        {0x0D, 0, "ENTER"},
        {0x0D, 1, "ENTER"},
        {0x00, 0, ""}, // a combination without key 2 shows no second name
        {300, 0, ""},
        {-1, 0, ""},
        {0x12B, 0, "UNDEFINED_12B"},
        {0xB8, 0, "UNDEFINED_0B8"},
        {0x07, 0, "Undefined"},
        {0xE0, 0, "Undefined"},
        {0x41, 7, "UNDEFINED_041"}, // any other selector reads the extended table
        {0x60, 0, "NUMPAD 0"},
        {0x69, 0, "NUMPAD 9"},
        {0x87, 0, "F24"},
        {0x39, 0, "9"},
        {0xC0, 0, "~`"},
        {0xDC, 0, "\\|"},
        {0xDE, 0, "'\""},
        {0xAD, 1, "VOLUME_MUTE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyDescription(c.code, c.selector), c.description)
            << "code " << c.code << " selector " << c.selector;
    }
}

TEST(KeyNames, UsagesFollowTheRowSelection) {
    const UsageCase cases[] = {
        {0x10, 0, 0},      // generic Shift has no usage
        {0xA1, 1, 0xE5},   // right Shift
        {0x0D, 0, 0x28},   // main Enter
        {0x0D, 1, 0x58},   // keypad Enter
        {0x24, 0, 0x5F},   // keypad 7 (Home without the extended flag)
        {0x24, 1, 0x4A},   // dedicated Home
        {0x25, 225, 0x50}, // dedicated left arrow
        {0x2E, 0, 0x63},   // keypad Del
        {0x41, 0, 0x04},   {0x5A, 0, 0x1D}, {0x30, 0, 0x27}, {0x31, 0, 0x1E}, {0x70, 0, 0x3A}, // F1
        {0x7B, 0, 0x45},  // F12
        {0x7C, 0, 0x68},  // F13
        {0x61, 0, 0x59},  // numpad 1
        {0xB3, 1, 0xCD},  // play/pause, consumer page
        {0xB5, 1, 0x183}, // media select
        {0xAB, 1, 0x22A}, // favourites
        {0x41, 1, 0},     // undefined row
        {300, 0, 0},       {-5, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyHIDCode(c.code, c.selector), c.usage)
            << "code " << c.code << " selector " << c.selector;
    }
}

TEST(KeyNames, TablesHaveGeneratedAndListedRows) {
    const auto& standard = StandardKeyTable();
    const auto& extended = ExtendedKeyTable();
    for (int code = 0; code < KeyTableRowCount; ++code) {
        EXPECT_EQ(standard[code].VKCode, code);
        EXPECT_EQ(extended[code].VKCode, code);
        EXPECT_EQ(extended[code].Extended, KeyRowExtended);
    }
    EXPECT_EQ(standard[0xB8].VKName, "VK_UNDEFINED_0B8");
    EXPECT_EQ(standard[0x05].VKName, "VK_UNDEFINED_05");
    EXPECT_EQ(standard[0x2C].Extended, KeyRowExtended); // Print Screen
    EXPECT_EQ(standard[0x6F].Extended, KeyRowExtended); // Divide
    EXPECT_EQ(standard[0x41].Extended, KeyRowStandard);
    EXPECT_EQ(extended[0x2D].VKName, "VK_INSERT");
    EXPECT_EQ(extended[0xFF].ScanCode, 0x5E);
    // Only the power key row carries a scan code.
    int scanCodes = 0;
    for (int code = 0; code < KeyTableRowCount; ++code) {
        scanCodes += standard[code].ScanCode != 0;
        scanCodes += extended[code].ScanCode != 0;
    }
    EXPECT_EQ(scanCodes, 1);
}

TEST(KeyNames, FirstUseFromManyThreadsSeesOneTable) {
    std::vector<std::thread> threads;
    std::vector<const KeyTable*> seen(8);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            seen[i] = &StandardKeyTable();
            EXPECT_EQ(GetKeyDescription(0x41, 0), "A");
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto* table : seen) {
        EXPECT_EQ(table, seen.front());
    }
}

TEST(KeyNames, ModifierText) {
    EXPECT_EQ(GetModifierText(0), "");
    EXPECT_EQ(GetModifierText(1), "Alt+");
    EXPECT_EQ(GetModifierText(6), "Ctrl+Shift+");
    EXPECT_EQ(GetModifierText(8), "WIN+");
    EXPECT_EQ(GetModifierText(15), "Alt+Ctrl+Shift+WIN+");
}

TEST(KeyNames, ModifierToHidModifierMovesEachBit) {
    const std::pair<int32_t, uint8_t> cases[] = {
        {0, 0x00}, {1, 0x04}, {2, 0x01},  {4, 0x02},     {8, 0x08},
        {3, 0x05}, {6, 0x03}, {15, 0x0F}, {0x1F0, 0x00}, // only the low four bits count
    };
    for (const auto& [modifier, hid] : cases) {
        EXPECT_EQ(ModifierToHIDModifier(modifier), hid) << "modifier " << modifier;
    }
}
