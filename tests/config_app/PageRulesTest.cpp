// The pages' rules on profile records, without a window: one table of cases per rule.
#include "config_app/pages/buttons/ButtonAssignment.h"
#include "config_app/pages/dpi_pointer/DpiPointerRules.h"
#include "config_app/pages/lighting/LightingRules.h"

#include "../profiles/TestHome.h"
#include "common/TextFields.h"
#include "macros/TuiMacroSetClass.h"
#include "profiles/FactoryDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zrv;

// A profile of factory values and a macro database with Macro1 and abc (index 1).
class ButtonRulesTest : public ::testing::Test {
protected:
    zrv::testing::TestHome home;
    std::unique_ptr<TMouseProfileInfo> profile = std::make_unique<TMouseProfileInfo>();
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    TuiMacroSetClass macros;
    std::vector<std::string> warnings;
    int dialogResult = 1;
    AssignmentDialogs dialogs;
    int currentMacro = 0;
    int created = 0;

    void SetUp() override {
        FillProfileDefaults(*profile, 1);
        macros.OpenDefaultMacroSet((home.Root() / "MacroSet.MSDB").string());
        ASSERT_TRUE(macros.RenameMacro(u"Macro2", u"abc"));
        dialogs.warn = [this](const std::string&, const std::string& text) {
            warnings.push_back(text);
        };
        dialogs.singleKey = [this](TSINGLEKEYINFO& key) {
            key.nKeyValue1 = 0x41;
            WriteFixedText(key.SingleKeyText, u"stale");
            return dialogResult;
        };
        dialogs.combo = [this](TCOMBOKEYINFO& combo) {
            combo.nModifier = 2;
            combo.nKeyValue1 = 0x43;
            return dialogResult;
        };
        dialogs.fire = [this](TFIREKEYINFO& fire) {
            fire.nLoopCount = 3;
            fire.DelyValue = 40;
            return dialogResult;
        };
    }

    // Only button `click` on CLICK; the others on RIGHT CLICK.
    void OnlyClickOn(int click) {
        for (int i = 0; i < ProfileButtonSlots; ++i) {
            config.ButtonFuncInfo[i].FunctionClass = 1;
            config.ButtonFuncInfo[i].FunctionCode = i == click ? 1 : 2;
        }
    }

    AssignOutcome Choose(int button, int id) {
        return AssignMenuChoice(config, button, id, macros, dialogs, currentMacro);
    }
};

TEST_F(ButtonRulesTest, TheLastClickIsKept) {
    struct Case {
        std::vector<int> clicks;
        int button;
        bool refused;
    };
    const Case cases[] = {{{0}, 0, true}, {{0}, 1, false}, {{0, 1}, 0, false}, {{2}, 2, true}};
    for (const Case& c : cases) {
        OnlyClickOn(-1);
        for (int b : c.clicks)
            config.ButtonFuncInfo[b].FunctionCode = 1;
        warnings.clear();
        const AssignOutcome outcome = Choose(c.button, 2);
        EXPECT_EQ(outcome == AssignOutcome::Unchanged, c.refused) << c.button;
        EXPECT_EQ(warnings.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(config.ButtonFuncInfo[c.button].FunctionCode, c.refused ? 1 : 2);
    }
    // Two CLICK buttons: after one changes, the other is protected.
    OnlyClickOn(0);
    config.ButtonFuncInfo[1].FunctionCode = 1;
    EXPECT_EQ(Choose(1, 2), AssignOutcome::Assigned);
    EXPECT_EQ(Choose(0, 2), AssignOutcome::Unchanged);
}

TEST_F(ButtonRulesTest, EachChoiceBuildsItsEntry) {
    struct Case {
        int id;
        uint8_t functionClass;
        int32_t functionCode;
    };
    const Case cases[] = {
        {2, 1, FunctionCodeRightClick},     {5, 1, FunctionCodeBackward},
        {6, 8, FunctionCodeSingleKey},      {7, 3, FunctionCodeComboKey},
        {801, 3, FunctionCodeComboKey},     {906, 3, FunctionCodeComboKey},
        {907, 10, FunctionCodeConsumerKey}, {1001, 10, FunctionCodeConsumerKey},
        {1009, 11, FunctionCodeHostNotify}, {12, 5, FunctionCodeFireKey},
        {1302, 1, FunctionCodeDpiUp},       {1502, 1, FunctionCodeReportRateDown},
        {14, 1, FunctionCodeProfileSwitch}, {16, 1, FunctionCodeLightSwitch},
        {17, 10, FunctionCodeConsumerKey},
    };
    for (const Case& c : cases) {
        OnlyClickOn(0);
        ASSERT_EQ(Choose(4, c.id), AssignOutcome::Assigned) << c.id;
        const TBUTTONFUNCINFO& e = config.ButtonFuncInfo[4];
        EXPECT_EQ(e.FunctionClass, c.functionClass) << c.id;
        EXPECT_EQ(e.FunctionCode, c.functionCode) << c.id;
        EXPECT_EQ(e.MenuItemID, c.id);
        EXPECT_EQ(e.FunctionRowIndex, FindMenuRow(c.id));
    }
}

TEST_F(ButtonRulesTest, ChoicesFillTheirRecords) {
    OnlyClickOn(0);
    Choose(4, 1009);
    const uint8_t* mask = config.ButtonFuncInfo[4].NotifyMask;
    EXPECT_EQ((std::vector<int>{mask[0], mask[1], mask[2]}), (std::vector<int>{0x10, 0, 0}));

    Choose(4, 1001); // PLAY/PAUSE, consumer usage 0x00CD
    EXPECT_EQ(config.ButtonFuncInfo[4].ConsumerKeyInfo.nKeyValue1, 0xCD);
    EXPECT_EQ(config.ButtonFuncInfo[4].ConsumerKeyInfo.nKeyValue2, 0);
    Choose(4, 17);
    EXPECT_EQ(config.ButtonFuncInfo[4].ConsumerKeyInfo.nKeyValue1, 0);

    Choose(4, 6);
    EXPECT_EQ(config.ButtonFuncInfo[4].SingleKeyInfo.nKeyValue1, 0x41);
    EXPECT_TRUE(ReadFixedText(config.ButtonFuncInfo[4].SingleKeyInfo.SingleKeyText).empty());
    Choose(4, 12);
    EXPECT_EQ(config.ButtonFuncInfo[4].FireKeyInfo.nLoopCount, 3);
    EXPECT_EQ(config.ButtonFuncInfo[4].FireKeyInfo.DelyValue, 40);
}

TEST_F(ButtonRulesTest, CancelledDialogsAndParentItemsChangeNothing) {
    const int ids[] = {6, 7, 12, 8, 9, 10, 11, 13, 15, 1101, 4711, 1199};
    dialogResult = 2;
    for (int id : ids) {
        OnlyClickOn(0);
        const auto before = config.ButtonFuncInfo[3];
        EXPECT_EQ(Choose(3, id), AssignOutcome::Unchanged) << id;
        EXPECT_EQ(std::memcmp(&before, &config.ButtonFuncInfo[3], sizeof before), 0) << id;
    }
}

TEST_F(ButtonRulesTest, CaptionsAndHints) {
    struct Case {
        int id;
        std::u16string comboText;
        std::string caption;
    };
    const Case cases[] = {
        {2, u"", "RIGHT CLICK"},
        {803, u"", "PASTE"},
        {1009, u"", "MUTE(MICROPHONE)"},
        {7, u"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {7, u"ABCDEFGHIJKLM", "ABCDEFGHI..."},
        {7, u"", "Ctrl+C"},
    };
    for (const Case& c : cases) {
        TBUTTONFUNCINFO entry{};
        entry.FunctionCode = c.id == 7 ? FunctionCodeComboKey : 0;
        entry.ComboKeyInfo.nModifier = 2;
        entry.ComboKeyInfo.nKeyValue1 = 0x43;
        WriteFixedText(entry.ComboKeyInfo.ComboKeyText, c.comboText);
        EXPECT_EQ(ButtonCaptionText(entry, c.id), c.caption) << c.id;
    }
}

TEST_F(ButtonRulesTest, MacroChoiceCaptionHintAndMenu) {
    OnlyClickOn(0);
    ASSERT_EQ(Choose(5, 1103), AssignOutcome::Assigned);
    const TBUTTONFUNCINFO& e = config.ButtonFuncInfo[5];
    EXPECT_EQ(currentMacro, 1);
    EXPECT_EQ(e.FunctionClass, 4);
    EXPECT_EQ(e.FunctionCode, FunctionCodeMacro);
    EXPECT_EQ(e.MenuItemID, 1103);
    EXPECT_EQ(ReadFixedText(e.MacroName), u"abc");
    EXPECT_EQ(ReadFixedText(e.MacroSetName), u"DefaultMacroSet");
    EXPECT_EQ(ButtonCaptionText(e, DisplayedMenuID(e)), "MACRO #2");
    EXPECT_EQ(ButtonHintText(e), "MACRO #2 <abc >");
    EXPECT_EQ(MacroMenuTexts(macros.CurrentMacroClass().MacroKeyInfoList()),
              (std::vector<std::string>{"MACRO #1 <Macro1>", "MACRO #2 <abc>"}));
    EXPECT_EQ(CountMacroButtonsUsed(config), 1);
    ASSERT_EQ(Choose(6, 1103), AssignOutcome::Assigned);
    ASSERT_EQ(Choose(7, 1102), AssignOutcome::Assigned);
    EXPECT_EQ(CountMacroButtonsUsed(config), 2);
}

TEST_F(ButtonRulesTest, ResolvingDisablesEntriesWhoseMacroIsGone) {
    struct Case {
        std::u16string set;
        std::u16string name;
        bool kept;
    };
    const Case cases[] = {{u"DefaultMacroSet", u"abc", true},
                          {u"defaultmacroset", u"Macro1", true},
                          {u"NoSuchSet", u"abc", false},
                          {u"DefaultMacroSet", u"gone", false}};
    for (const Case& c : cases) {
        TBUTTONFUNCINFO& e = config.ButtonFuncInfo[3];
        e.FunctionClass = 4;
        e.FunctionCode = FunctionCodeMacro;
        e.MenuItemID = 1102;
        WriteFixedText(e.MacroSetName, c.set);
        WriteFixedText(e.MacroName, c.name);
        ResolveButtonMacros(config, macros);
        EXPECT_EQ(e.FunctionClass, c.kept ? 4 : 10) << ToUtf8(c.name);
        EXPECT_EQ(e.MenuItemID, c.kept ? 1102 : 17);
        if (c.kept) {
            EXPECT_EQ(MacroNameOf(e.MacroKeyInfo), c.name);
        }
    }
}

TEST_F(ButtonRulesTest, MacroManagerReturns) {
    struct Case {
        bool held;           // the button held macro 1 before
        int result;          // the manager's modal result
        std::u16string pick; // the name it returns on OK
        bool editMacros;     // a macro was created while it was open
        uint8_t functionClass;
        int menuId;
    };
    const Case cases[] = {
        {false, 1, u"abc", false, 4, 1103}, {false, 1, u"gone", false, 10, 17},
        {false, 2, u"", false, 1, 2},       {false, 2, u"", true, 1, 2},
        {true, 2, u"", true, 4, 1103},
    };
    for (const Case& c : cases) {
        OnlyClickOn(0);
        config.ButtonFuncInfo[3].MenuItemID = 2;
        if (c.held) {
            ASSERT_EQ(Choose(3, 1103), AssignOutcome::Assigned);
        }
        dialogs.macroManager = [&c, this](TuiMacroSetClass& set, std::u16string& name) {
            if (c.editMacros)
                set.CreateNewMacro(u"new" + FromUtf8(std::to_string(++created)));
            if (c.result == 1)
                name = c.pick;
            return c.result;
        };
        Choose(3, MacroManagerMenuID);
        EXPECT_EQ(config.ButtonFuncInfo[3].FunctionClass, c.functionClass) << int(&c - cases);
        EXPECT_EQ(config.ButtonFuncInfo[3].MenuItemID, c.menuId) << int(&c - cases);
    }
}

TEST(DpiRules, ValueChangesFollowLinkXY) {
    struct Case {
        bool linked;
        DpiAxis axis;
        int value;
        int x;
        int y;
    };
    const Case cases[] = {{true, DpiAxis::Y, 3200, 3200, 3200},
                          {false, DpiAxis::Y, 3200, 800, 3200},
                          {false, DpiAxis::X, 20000, 16400, 1600},
                          {false, DpiAxis::X, 0, 50, 1600}};
    for (const Case& c : cases) {
        TMOUSECONFIGINFO config{};
        config.CPIState[2] = {800, 1600, 1, {}};
        config.UseDiffentXY[2] = c.linked ? 1 : 0;
        SetDpiValue(config, DpiRowOfBindingName("cPi3"), c.axis, c.value);
        EXPECT_EQ(config.CPIState[2].X, c.x);
        EXPECT_EQ(config.CPIState[2].Y, c.y);
    }
    EXPECT_EQ(DpiRowOfBindingName("CPI6"), -1);
    EXPECT_EQ(DpiRowOfBindingName("CPX1"), -1);
}

TEST(DpiRules, EnableToggleKeepsOneLevelAndMovesTheCurrentLevel) {
    struct Case {
        std::vector<int> enabled;
        int current;
        int level;
        bool enable;
        bool accepted;
        int newCurrent;
    };
    const Case cases[] = {
        {{3}, 3, 3, false, false, 3},        // the only enabled level springs back
        {{0, 1, 2, 3}, 2, 4, true, true, 0}, // enabling level 5 moves the current to level 1
        {{1, 2}, 2, 1, false, true, 2},
        {{0, 4}, 4, 0, false, true, 4},
    };
    for (const Case& c : cases) {
        TMOUSECONFIGINFO config{};
        config.CPILevel = 5;
        config.CurrentCPIIndex = c.current;
        for (int i : c.enabled)
            config.CPIState[i].Enabled = 1;
        EXPECT_EQ(SetDpiLevelEnabled(config, c.level, c.enable), c.accepted);
        EXPECT_EQ(config.CPIState[c.level].Enabled, c.accepted ? c.enable : 1);
        EXPECT_EQ(config.CurrentCPIIndex, c.newCurrent);
    }
}

TEST(DpiRules, LevelLooksRatesAndDoubleClick) {
    TMOUSECONFIGINFO config{};
    config.CPIState[0].Enabled = 1;
    config.CPIState[1].Enabled = 1;
    config.CurrentCPIIndex = 1;
    EXPECT_EQ(DpiLevelLook(config, 0), DpiButtonLook::Enabled);
    EXPECT_EQ(DpiLevelLook(config, 1), DpiButtonLook::Current);
    EXPECT_EQ(DpiLevelLook(config, 2), DpiButtonLook::Disabled);

    const std::pair<int, int> rates[] = {{125, 0}, {250, 1}, {500, 2}, {1000, 3}, {333, -1}};
    for (auto [rate, radio] : rates) {
        EXPECT_EQ(PollingRadioOfReportRate(rate), radio);
        if (radio >= 0) {
            EXPECT_EQ(ReportRateOfPollingRadio(radio), rate);
        }
    }
    const std::pair<int, int> clicks[] = {{200, 900}, {900, 200}, {500, 600}, {1000, 200}};
    for (auto [bar, ms] : clicks)
        EXPECT_EQ(DoubleClickTimeOfBar(bar), ms) << bar;
}

TEST(LightingRules, SwitchesAndModes) {
    struct Case {
        LightSwitch which;
        bool on;
        int modeBefore;
        int modeAfter;
        int id3;
    };
    const Case cases[] = {{LightSwitch::Effects, false, 16, 1, 0},
                          {LightSwitch::Effects, true, 1, 2, 1},
                          {LightSwitch::Effects, true, 16, 16, 1},
                          {LightSwitch::Scrolling, false, 16, 16, 1}};
    for (const Case& c : cases) {
        TMOUSECONFIGINFO config{};
        config.LEDConfig.LIGHT_MODE = static_cast<uint8_t>(c.modeBefore);
        config.LEDConfig.LIGHT_ID_3_ONOFF = 1;
        SetLightSwitch(config, c.which, c.on);
        EXPECT_EQ(config.LEDConfig.LIGHT_MODE, c.modeAfter);
        EXPECT_EQ(config.LEDConfig.LIGHT_ID_3_ONOFF, c.id3);
    }
    TMOUSECONFIGINFO config{};
    SetLightSwitch(config, LightSwitch::Scrolling, true);
    EXPECT_EQ(config.scrollingLightOnoff, 1);
    EXPECT_EQ(config.LEDConfig.LIGHT_ID_2_ONOFF, 1);

    const std::pair<int, int> modes[] = {{0, 2}, {3, 16}, {4, 32}, {5, 1}, {6, -1}};
    for (auto [radio, mode] : modes) {
        EXPECT_EQ(LightModeOfRadio(radio), mode);
        if (mode > 0) {
            EXPECT_EQ(RadioOfLightMode(mode), radio);
        }
    }
    const std::pair<int, int> speeds[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}};
    for (auto [radio, speed] : speeds)
        EXPECT_EQ(RadioOfBreathSpeed(speed), radio);
    EXPECT_EQ(RadioOfBreathSpeed(2), -1);
    EXPECT_EQ(RadioOfBrightness(4), -1);
}

TEST(LightingRules, SwatchColourAndPreview) {
    TLEDCONFIG led{};
    SetLedColour(led, SwatchColours()[39 - 10]);
    EXPECT_EQ((std::vector<int>{led.R, led.G, led.B}), (std::vector<int>{255, 107, 1}));
    const TLEDCONFIG inverted = InvertedForPreview(led);
    EXPECT_EQ((std::vector<int>{inverted.R, inverted.G, inverted.B}),
              (std::vector<int>{0, 148, 254}));
    EXPECT_EQ(LedColour(led), 0xFFFF6B01u);
}

} // namespace
