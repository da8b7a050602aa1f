// The device forms of profiles and macros, byte for byte, and the values they refuse.
#include "device/EncoderError.h"
#include "device/ProfileEncoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zrv {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t VkA = 0x41;
constexpr uint16_t VkB = 0x42;
constexpr uint16_t VkReturn = 0x0D;
constexpr uint16_t VkBrowserBack = 0xA6;

std::unique_ptr<TMouseProfileInfo> NewProfile() {
    auto profile = std::make_unique<TMouseProfileInfo>(); // zero-filled
    profile->ConfigInfo.ButtonCount = 15;
    profile->ConfigInfo.ReportRate = 1000;
    return profile;
}

TBUTTONFUNCINFO& Button(TMouseProfileInfo& profile, int index) {
    return profile.ConfigInfo.ButtonFuncInfo[index];
}

Bytes EntryBytes(const TButtonTableBytes& table, int button) {
    const auto begin = table.begin() + 1 + 4 * button;
    return Bytes(begin, begin + 4);
}

TMACROKEY Action(uint16_t type, uint16_t state, uint8_t value1, uint8_t value2) {
    TMACROKEY action{};
    action.nKeyType = type;
    action.nKeyState = state;
    action.VALUE1 = value1;
    action.VALUE2 = value2;
    return action;
}

Bytes ToBytes(const TMacroActionBytes& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

Bytes SlotBytes(const TMacroSlotImage& image, int slot) {
    return Bytes(image.SlotBuffers[slot], image.SlotBuffers[slot] + image.ByteCounts[slot]);
}

TEST(ButtonTableEncoding, LeftRightAndSingleKey) {
    auto profile = NewProfile();
    Button(*profile, 0).FunctionCode = FunctionCodeLeftClick;
    Button(*profile, 1).FunctionCode = FunctionCodeRightClick;
    Button(*profile, 2).FunctionCode = FunctionCodeSingleKey;
    Button(*profile, 2).SingleKeyInfo.nKeyValue1 = VkA;

    const TButtonTableBytes table = EncodeButtonTable(*profile);
    const Bytes start{0x0F, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x10, 0, 0x04, 0};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), table.begin()));
    EXPECT_TRUE(
        std::all_of(table.begin() + start.size(), table.end(), [](uint8_t b) { return b == 0; }));
}

TEST(ButtonTableEncoding, DataBytesOfEveryKind) {
    auto profile = NewProfile();
    const struct {
        const char* name;
        std::function<void(TBUTTONFUNCINFO&)> set;
        Bytes expected;
    } cases[] = {
        {"value 11",
         [](auto& e) { e.FunctionCode = 11, e.FunctionValue = 0x7E; },
         {11, 0x7E, 0, 0}},
        {"value 12", [](auto& e) { e.FunctionCode = 12, e.FunctionValue = 0; }, {12, 0, 0, 0}},
        {"consumer play/pause",
         [](auto& e) { e.FunctionCode = 14, e.ConsumerKeyInfo.nKeyValue1 = 0xCD; },
         {14, 0, 0xCD, 0}},
        {"consumer media select",
         [](auto& e) {
             e.FunctionCode = 14, e.ConsumerKeyInfo.nKeyValue1 = 0x83,
             e.ConsumerKeyInfo.nKeyValue2 = 0x01;
         },
         {14, 0, 0x83, 0x01}},
        {"disable", [](auto& e) { e.FunctionCode = 14; }, {14, 0, 0, 0}},
        {"ctrl+shift with two keys",
         [](auto& e) {
             e.FunctionCode = 15, e.ComboKeyInfo.nModifier = 6, e.ComboKeyInfo.nKeyValue1 = VkA,
             e.ComboKeyInfo.nKeyValue2 = VkB;
         },
         {15, 0x03, 0x04, 0x05}},
        {"alt+keypad enter",
         [](auto& e) {
             e.FunctionCode = 15, e.ComboKeyInfo.nModifier = 1,
             e.ComboKeyInfo.nKeyValue1 = VkReturn, e.ComboKeyInfo.nKey1Extended = 225;
         },
         {15, 0x04, 0x58, 0}},
        {"single key enter",
         [](auto& e) { e.FunctionCode = 16, e.SingleKeyInfo.nKeyValue1 = VkReturn; },
         {16, 0, 0x28, 0}},
        {"macro held",
         [](auto& e) {
             e.FunctionCode = 17, e.MacroKeyInfo.nMacroIndex = 3,
             e.MacroKeyInfo.nLoopRunWhenPressed = 1, e.MacroKeyInfo.MacroListCount = 2;
         },
         {17, 0x83, 9, 0}},
        {"macro long",
         [](auto& e) {
             e.FunctionCode = 17, e.MacroKeyInfo.nMacroIndex = 29,
             e.MacroKeyInfo.MacroListCount = 100;
         },
         {17, 29, 0x2F, 0x01}},
        {"macro empty",
         [](auto& e) { e.FunctionCode = 17, e.MacroKeyInfo.nMacroIndex = 1; },
         {17, 1, 0, 0}},
        {"fire key",
         [](auto& e) {
             e.FunctionCode = 18, e.FireKeyInfo.nLoopCount = 3, e.FireKeyInfo.DelyValue = 0x0102;
         },
         {18, 3, 0x02, 0x01}},
        {"host notification",
         [](auto& e) {
             e.FunctionCode = 19, e.NotifyMask[0] = 0, e.NotifyMask[1] = 0x20, e.NotifyMask[2] = 0;
         },
         {19, 0, 0x20, 0}},
        {"profile switch ignores stale data",
         [](auto& e) {
             e.FunctionCode = 13, e.FunctionValue = 99, e.SingleKeyInfo.nKeyValue1 = VkA;
         },
         {13, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TBUTTONFUNCINFO& entry = Button(*profile, 4);
        std::memset(&entry, 0, sizeof entry);
        c.set(entry);
        EXPECT_EQ(EntryBytes(EncodeButtonTable(*profile), 4), c.expected) << c.name;
    }
}

TEST(ButtonTableEncoding, CountDecidesHowManyEntriesAreSent) {
    auto profile = NewProfile();
    for (int b = 0; b < ProfileButtonSlots; ++b) {
        Button(*profile, b).FunctionCode = FunctionCodeMiddleButton;
    }
    profile->ConfigInfo.ButtonCount = 13;
    TButtonTableBytes table = EncodeButtonTable(*profile);
    EXPECT_EQ(table[0], 13);
    EXPECT_EQ(table[1 + 4 * 12], 3);
    EXPECT_TRUE(
        std::all_of(table.begin() + 1 + 4 * 13, table.end(), [](uint8_t b) { return b == 0; }));

    profile->ConfigInfo.ButtonCount = 19;
    table = EncodeButtonTable(*profile);
    EXPECT_EQ(table[0], 19);
    EXPECT_EQ(table[1 + 4 * 18], 3);
}

TEST(DpiTableEncoding, LevelsAndPatterns) {
    auto profile = NewProfile();
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    config.CPILevel = 5;
    config.CurrentCPIIndex = 2;
    const TCPISTATE levels[] = {{400, 400, 1, {7, 7}},
                                {800, 850, 1, {}},
                                {1000, 2000, 1, {}},
                                {16400, 16449, 0, {}},
                                {50, 99, 1, {}}};
    std::copy(std::begin(levels), std::end(levels), config.CPIState);
    config.CPIState[5] = {3200, 3200, 1, {}}; // beyond the five sent levels

    const Bytes expected{5, 2,                             // count, active
                         1, 8,    0, 8,    0, 0x00, 0, 0,  // 400 / 400
                         1, 16,   0, 17,   0, 0x01, 0, 0,  // 800 / 850
                         1, 0x14, 0, 0x28, 0, 0x03, 0, 0,  // 1000 / 2000
                         0, 0x48, 1, 0x48, 1, 0x07, 0, 0,  // 16400 / 16449
                         1, 1,    0, 1,    0, 0x0F, 0, 0}; // 50 / 99
    const TDpiTableBytes table = EncodeDpiTable(*profile);
    EXPECT_EQ(Bytes(table.begin(), table.end()), expected);
}

TEST(ReportRateEncoding, TheFourRates) {
    auto profile = NewProfile();
    const std::pair<uint16_t, uint8_t> cases[] = {{125, 8}, {250, 4}, {500, 2}, {1000, 1}};
    for (const auto& [rate, code] : cases) {
        profile->ConfigInfo.ReportRate = rate;
        EXPECT_EQ(EncodeReportRateCode(*profile), code) << rate;
        EXPECT_EQ(ReportRateOfCode(code), rate);
    }
    EXPECT_EQ(ReportRateOfCode(0), 250);
    EXPECT_EQ(ReportRateOfCode(3), 250);
}

TEST(LedBlockEncoding, InvertsOnlyTheColour) {
    const TLEDCONFIG led{255, 0, 16, 3, 6, 7, 32, 1, 0, 1};
    const auto block = EncodeLedBlock(led);
    EXPECT_EQ(Bytes(block.begin(), block.end()), (Bytes{0x00, 0xFF, 0xEF, 3, 6, 7, 32, 1, 0, 1}));
}

TEST(MacroActionEncoding, DeviceFormOfEachCase) {
    const struct {
        const char* name;
        TMACROKEY action;
        Bytes expected;
    } cases[] = {
        {"key down A", Action(MACRO_ACTION_KEY, 1, VkA, 0), {0x84, 0x04, 0}},
        {"key up A", Action(MACRO_ACTION_KEY, 0, VkA, 0), {0x04, 0x04, 0}},
        {"keypad enter down", Action(MACRO_ACTION_KEY, 1, VkReturn, 1), {0x84, 0x58, 1}},
        {"key without usage", Action(MACRO_ACTION_KEY, 1, 0x10, 0), {0x84, 0, 0}},
        {"delay", Action(MACRO_ACTION_DELAY, 0, 0x34, 0x12), {0x06, 0x34, 0x12}},
        {"delay marked down", Action(MACRO_ACTION_DELAY, 1, 0x34, 0x12), {0x06, 0x34, 0x12}},
        {"mouse left down", Action(MACRO_ACTION_MOUSE, 1, 1, 0), {0x81, 1, 0}},
        {"mouse middle up", Action(MACRO_ACTION_MOUSE, 0, 4, 0), {0x01, 4, 0}},
        {"media down", Action(MACRO_ACTION_MEDIA, 1, 0xCD, 0x00), {0x85, 0xCD, 0}},
        {"loop count", Action(MACRO_ACTION_LOOP, 0, 0, 5), {0x07, 5, 0}},
        {"loop while held", Action(MACRO_ACTION_LOOP, 1, 1, 5), {0x87, 0, 0}},
        {"bad state", Action(MACRO_ACTION_KEY, 2, VkA, 0), {0, 0, 0}},
        {"bad state of unknown type", Action(900, 7, 1, 2), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToBytes(EncodeMacroAction(c.action)), c.expected) << c.name;
    }
}

TEST(MacroSlotEncoding, KeyPressAndReleaseWithTerminator) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    list->nMacroInfoCount = 1;
    TMACROKEYINFO& macro = list->MacroInfos[0];
    macro.MacroListCount = 2;
    macro.MacroList[0] = Action(MACRO_ACTION_KEY, 1, VkA, 0);
    macro.MacroList[1] = Action(MACRO_ACTION_KEY, 0, VkA, 0);
    macro.MacroList[2] = Action(MACRO_ACTION_KEY, 1, VkB, 0); // stale, past the count

    const TMacroSlotImage image = EncodeMacroSlots(*list);
    EXPECT_EQ(image.ByteCounts[0], 9);
    EXPECT_EQ(SlotBytes(image, 0), (Bytes{0x84, 0x04, 0, 0x04, 0x04, 0, 0x07, 0, 0}));
    for (int i = 1; i < MacroSlotCount; ++i) {
        EXPECT_EQ(image.ByteCounts[i], 0) << i;
    }
}

TEST(MacroSlotEncoding, TerminatorCarriesTheLoopSetting) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    list->nMacroInfoCount = 4;
    list->MacroInfos[0].nLoopRunWhenPressed = 1;
    list->MacroInfos[0].nLoopCount = 7;
    list->MacroInfos[1].nLoopRunWhenPressed = 1;
    list->MacroInfos[1].nLoopCount = 1000; // ignored while held
    list->MacroInfos[2].nLoopCount = 255;
    list->MacroInfos[3].MacroListCount = 59;

    const TMacroSlotImage image = EncodeMacroSlots(*list);
    EXPECT_EQ(SlotBytes(image, 0), (Bytes{0x07, 0, 0}));
    EXPECT_EQ(SlotBytes(image, 1), (Bytes{0x07, 0, 0}));
    EXPECT_EQ(SlotBytes(image, 2), (Bytes{0x07, 0xFF, 0}));
    EXPECT_EQ(image.ByteCounts[3], 180); // the largest slot
}

TEST(MacroSlotEncoding, EmptyMacroHasOnlyTheTerminator) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    list->nMacroInfoCount = 1;
    EXPECT_EQ(EncodeMacroSlots(*list).ByteCounts[0], 3);

    auto profile = NewProfile();
    Button(*profile, 0).FunctionCode = FunctionCodeMacro;
    EXPECT_EQ(EntryBytes(EncodeButtonTable(*profile), 0), (Bytes{17, 0, 0, 0}));
}

// Each refusal names its field and value.
TEST(EncoderRefusal, ValuesThatDoNotFitTheirByte) {
    const struct {
        const char* field;
        int64_t value;
        std::function<void()> encode;
    } cases[] = {
        {"ButtonCount", 20,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.ButtonCount = 20;
             EncodeButtonTable(*p);
         }},
        {"ButtonCount", -1,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.ButtonCount = -1;
             EncodeButtonTable(*p);
         }},
        {"button 2 FunctionCode", 256,
         [] {
             auto p = NewProfile();
             Button(*p, 2).FunctionCode = 256;
             EncodeButtonTable(*p);
         }},
        {"button 0 FunctionCode", -3,
         [] {
             auto p = NewProfile();
             Button(*p, 0).FunctionCode = -3;
             EncodeButtonTable(*p);
         }},
        {"button 1 FunctionValue", 300,
         [] {
             auto p = NewProfile();
             Button(*p, 1).FunctionCode = 11, Button(*p, 1).FunctionValue = 300;
             EncodeButtonTable(*p);
         }},
        {"button 0 fire count", 256,
         [] {
             auto p = NewProfile();
             Button(*p, 0).FunctionCode = 18, Button(*p, 0).FireKeyInfo.nLoopCount = 256;
             EncodeButtonTable(*p);
         }},
        {"button 3 key usage", 0x224,
         [] {
             auto p = NewProfile();
             Button(*p, 3).FunctionCode = 16,
                        Button(*p, 3).SingleKeyInfo.nKeyValue1 = VkBrowserBack;
             Button(*p, 3).SingleKeyInfo.nKey1Extended = 1;
             EncodeButtonTable(*p);
         }},
        {"button 0 consumer usage low byte", 0x183,
         [] {
             auto p = NewProfile();
             Button(*p, 0).FunctionCode = 14, Button(*p, 0).ConsumerKeyInfo.nKeyValue1 = 0x183;
             EncodeButtonTable(*p);
         }},
        {"button 5 macro index", 200 + 0x80,
         [] {
             auto p = NewProfile();
             Button(*p, 5).FunctionCode = 17, Button(*p, 5).MacroKeyInfo.nMacroIndex = 200;
             Button(*p, 5).MacroKeyInfo.nLoopRunWhenPressed = 1;
             EncodeButtonTable(*p);
         }},
        {"button 0 macro length", 3 * 30001,
         [] {
             auto p = NewProfile();
             Button(*p, 0).FunctionCode = 17, Button(*p, 0).MacroKeyInfo.MacroListCount = 30000;
             EncodeButtonTable(*p);
         }},
        {"CPILevel", 256,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.CPILevel = 256;
             EncodeDpiTable(*p);
         }},
        {"CurrentCPIIndex", 256,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.CurrentCPIIndex = 256;
             EncodeDpiTable(*p);
         }},
        {"CurrentCPIIndex", -1,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.CurrentCPIIndex = -1;
             EncodeDpiTable(*p);
         }},
        {"DPI level 4 Enabled", 256,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.CPIState[4].Enabled = 256;
             EncodeDpiTable(*p);
         }},
        {"ReportRate", 300,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.ReportRate = 300;
             EncodeReportRateCode(*p);
         }},
        {"ReportRate", 0,
         [] {
             auto p = NewProfile();
             p->ConfigInfo.ReportRate = 0;
             EncodeReportRateCode(*p);
         }},
        {"nMacroInfoCount", 31,
         [] {
             auto l = std::make_unique<TMACROKEYINFOLIST>();
             l->nMacroInfoCount = 31;
             EncodeMacroSlots(*l);
         }},
        {"macro 1 MacroListCount", 60,
         [] {
             auto l = std::make_unique<TMACROKEYINFOLIST>();
             l->nMacroInfoCount = 2, l->MacroInfos[1].MacroListCount = 60;
             EncodeMacroSlots(*l);
         }},
        {"macro 0 MacroListCount", -1,
         [] {
             auto l = std::make_unique<TMACROKEYINFOLIST>();
             l->nMacroInfoCount = 1, l->MacroInfos[0].MacroListCount = -1;
             EncodeMacroSlots(*l);
         }},
        {"macro 0 action 1 type", 200 + 128,
         [] {
             auto l = std::make_unique<TMACROKEYINFOLIST>();
             l->nMacroInfoCount = 1, l->MacroInfos[0].MacroListCount = 2;
             l->MacroInfos[0].MacroList[1] = Action(200, 1, 0, 0);
             EncodeMacroSlots(*l);
         }},
        {"macro 0 loop count", 256,
         [] {
             auto l = std::make_unique<TMACROKEYINFOLIST>();
             l->nMacroInfoCount = 1, l->MacroInfos[0].nLoopCount = 256;
             EncodeMacroSlots(*l);
         }},
        {"macro action type", 0x1FF, [] { EncodeMacroAction(Action(0x17F, 1, 0, 0)); }},
    };
    for (const auto& c : cases) {
        try {
            c.encode();
            ADD_FAILURE() << "no refusal for " << c.field << " = " << c.value;
        } catch (const EncoderError& error) {
            EXPECT_EQ(error.field(), c.field);
            EXPECT_EQ(error.value(), c.value) << c.field;
            const std::string text = error.what();
            EXPECT_NE(text.find(c.field), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(c.value)), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace zrv
