// The three capture modes of TuiHook fed with event records, without a display: the
// component here has no hook library, so the keys come from "the window" and the modifier
// state is what the fed events leave down.
#include "input/TuiHook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zrv {
namespace {

constexpr uint32_t Ext = UIHOOK_FLAG_EXTENDED;
constexpr uint32_t Rel = UIHOOK_FLAG_RELEASED;

TKBDLLHOOKSTRUCT Event(uint32_t vk, uint32_t time, uint32_t flags = 0) {
    return TKBDLLHOOKSTRUCT{vk, 0, flags, time, 0};
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// "K41d" / "K0Du+" (extended) for key entries, "D80" for delays.
std::string Entries(const TMacroKeyList& list) {
    std::string text;
    for (const auto& entry : list) {
        if (!text.empty())
            text += ' ';
        if (entry.nKeyType == MacroHookEntryDelay) {
            text += "D" + std::to_string(entry.nKeyValue);
        } else {
            text += "K" + Hex(entry.nKeyValue) + (entry.nKeyState ? "d" : "u") +
                    (entry.nKeyValueExtended ? "+" : "");
        }
    }
    return text;
}

class MissingLibraryHook : public TuiHook {
public:
    MissingLibraryHook() : TuiHook("/nonexistent/libuiHook.so") {}
};

// A hook whose handlers write what they receive as lines.
struct RecordingHook {
    MissingLibraryHook hook;
    std::vector<std::string> reports;
    bool blockSingleKeys = false;

    RecordingHook() {
        hook.OnRecordKeyboardSingleKey = [this](int32_t key, uint32_t, int32_t state,
                                                int32_t extended, const std::string& name,
                                                bool& blocked) {
            reports.push_back(Hex(key) + (state ? " down" : " up") + (extended ? " ext " : " ") +
                              name);
            blocked = blockSingleKeys;
        };
        hook.OnRecordKeyboardComboKey = [this](int32_t key1, int32_t ext1, int32_t key2,
                                               int32_t ext2, int32_t modifier,
                                               const std::string& text) {
            reports.push_back(text + " " + Hex(key1) + "/" + std::to_string(ext1) + " " +
                              Hex(key2) + "/" + std::to_string(ext2) + " m" +
                              std::to_string(modifier));
        };
        hook.OnRecordKeyboardMacroKeyEx =
            [this](int32_t type, int32_t key, int32_t state, int32_t extended, double time,
                   uint32_t total, const std::string& name, const std::string& stateText,
                   const TMacroKeyList& list) {
                reports.push_back(std::to_string(type) + " " + Hex(key) +
                                  (state ? " down" : " up") + (extended ? " ext" : "") + " t" +
                                  std::to_string(static_cast<uint32_t>(time)) + " total" +
                                  std::to_string(total) + " " + name + " " + stateText + " #" +
                                  std::to_string(list.size()));
            };
    }

    // The block flags of the events as a string of 0 and 1.
    std::string Feed(const std::vector<TKBDLLHOOKSTRUCT>& events) {
        std::string blocks;
        for (const auto& event : events)
            blocks += hook.HandleKeyboardEvent(event) ? '1' : '0';
        return blocks;
    }
};

struct CaptureCase {
    const char* name;
    TCaptureMode mode;
    std::vector<TKBDLLHOOKSTRUCT> events;
    std::string blocks;
    std::vector<std::string> reports;
    std::string entries; // macro recordings only
};

void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureRules : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureRules, ReportsSwallowsAndRecordsAsTheRulesSay) {
    const CaptureCase& c = GetParam();
    RecordingHook recorder;
    switch (c.mode) {
    case TCaptureMode::SingleKey:
        recorder.hook.RecordKeyboardSingleKey();
        break;
    case TCaptureMode::Combo:
        recorder.hook.RecordKeyboardComboKey();
        break;
    case TCaptureMode::Macro:
        recorder.hook.RecordKeyboardMacroKeyEx();
        break;
    case TCaptureMode::None:
        break;
    }
    EXPECT_EQ(recorder.Feed(c.events), c.blocks);
    EXPECT_EQ(recorder.reports, c.reports);
    EXPECT_EQ(Entries(recorder.hook.MacroKeyList()), c.entries);
}

const CaptureCase Cases[] = {
    {"SingleKeyReportsPressAndReleaseOfRightCtrl",
     TCaptureMode::SingleKey,
     {Event(0xA3, 1000, Ext), Event(0xA3, 1100, Ext | Rel)},
     "00",
     {"A3 down ext R CTRL", "A3 up ext R CTRL"},
     ""},
    {"SingleKeyKeypadEnterIsExtendedEnter",
     TCaptureMode::SingleKey,
     {Event(0x0D, 1000, Ext)},
     "0",
     {"0D down ext ENTER"},
     ""},
    {"NoCaptureReportsNothing", TCaptureMode::None, {Event(0x41, 1000)}, "0", {}, ""},
    {"ComboCtrlThenAThenBLaterGivesTwoCombos",
     TCaptureMode::Combo,
     {Event(0xA2, 900), Event(0x41, 1000), Event(0x41, 1050, Rel), Event(0x42, 1150)},
     "0101",
     {"Ctrl+A 41/0 00/0 m2", "Ctrl+B 42/0 00/0 m2"},
     ""},
    {"ComboSecondKeyWithin100Ms",
     TCaptureMode::Combo,
     {Event(0xA2, 900), Event(0x41, 1000), Event(0x42, 1100)},
     "011",
     {"Ctrl+A 41/0 00/0 m2", "Ctrl+A+B 41/0 42/0 m2"},
     ""},
    {"ComboSameKeyAgainStaysOneKey",
     TCaptureMode::Combo,
     {Event(0x41, 1000), Event(0x41, 1050)},
     "11",
     {"A 41/0 00/0 m0", "A 41/0 00/0 m0"},
     ""},
    {"ComboThirdKeyStartsOver",
     TCaptureMode::Combo,
     {Event(0x41, 1000), Event(0x42, 1050), Event(0x43, 1100)},
     "111",
     {"A 41/0 00/0 m0", "A+B 41/0 42/0 m0", "C 43/0 00/0 m0"},
     ""},
    {"ComboShiftAloneReportsNothingAndPasses",
     TCaptureMode::Combo,
     {Event(0xA0, 1000), Event(0xA0, 1100, Rel)},
     "00",
     {},
     ""},
    {"ComboModifiersInTheirOrder",
     TCaptureMode::Combo,
     {Event(0xA1, 900, Ext), Event(0x5C, 910, Ext), Event(0xA5, 920, Ext), Event(0xA3, 930, Ext),
      Event(0x43, 1000)},
     "00001",
     {"Ctrl+Alt+Win+Shift+C 43/0 00/0 m15"},
     ""},
    {"ComboReleasedModifierNoLongerCounts",
     TCaptureMode::Combo,
     {Event(0xA2, 900), Event(0xA2, 950, Rel), Event(0x43, 1000)},
     "001",
     {"C 43/0 00/0 m0"},
     ""},
    {"ComboExtendedKeysKeepTheirFlag",
     TCaptureMode::Combo,
     {Event(0x2E, 1000, Ext), Event(0x2E, 1020)},
     "11",
     {"DEL 2E/1 00/0 m0", "Keypad DEL 2E/0 00/0 m0"},
     ""},
    {"ComboWithinTheWindowAcrossTheClockWrap",
     TCaptureMode::Combo,
     {Event(0x41, 0xFFFFFFD0), Event(0x42, 0x20)},
     "11",
     {"A 41/0 00/0 m0", "A+B 41/0 42/0 m0"},
     ""},
    {"ComboClockGoingBackCountsAsNoTime",
     TCaptureMode::Combo,
     {Event(0x41, 5000), Event(0x42, 4000)},
     "11",
     {"A 41/0 00/0 m0", "A+B 41/0 42/0 m0"},
     ""},
    {"MacroPressReleasePressWithDelays",
     TCaptureMode::Macro,
     {Event(0x41, 1000), Event(0x41, 1080, Rel), Event(0x42, 1300)},
     "111",
     {"1 41 down t1000 total0 A Down #1", "1 41 up t1080 total80 A Up #3",
      "1 42 down t1300 total220 B Down #5"},
     "K41d D80 K41u D220 K42d"},
    {"MacroHeldKeyRecordsOnePressAndItsWholeTime",
     TCaptureMode::Macro,
     {Event(0x41, 1000), Event(0x41, 1500), Event(0x41, 1533), Event(0x41, 1566),
      Event(0x41, 1600, Rel)},
     "11111",
     {"1 41 down t1000 total0 A Down #1", "1 41 up t1600 total600 A Up #3"},
     "K41d D600 K41u"},
    {"MacroRepeatOfAKeyHeldUnderAnotherGivesADelayOnly",
     TCaptureMode::Macro,
     {Event(0x41, 1000), Event(0x42, 1100), Event(0x41, 1500)},
     "111",
     {"1 41 down t1000 total0 A Down #1", "1 42 down t1100 total100 B Down #3"},
     "K41d D100 K42d D400"},
    {"MacroLongPauseIsLimitedTo65535",
     TCaptureMode::Macro,
     {Event(0x41, 1000), Event(0x41, 1050, Rel), Event(0x42, 71050)},
     "111",
     {"1 41 down t1000 total0 A Down #1", "1 41 up t1050 total50 A Up #3",
      "1 42 down t71050 total65535 B Down #5"},
     "K41d D50 K41u D65535 K42d"},
    {"MacroDelayAcrossTheClockWrap",
     TCaptureMode::Macro,
     {Event(0x41, 0xFFFFFFF0), Event(0x41, 0x20, Rel)},
     "11",
     {"1 41 down t4294967280 total0 A Down #1", "1 41 up t32 total48 A Up #3"},
     "K41d D48 K41u"},
    {"MacroSameTimeEventsGetNoDelay",
     TCaptureMode::Macro,
     {Event(0xA2, 1000), Event(0x43, 1000), Event(0x43, 1000, Rel)},
     "111",
     {"1 A2 down t1000 total0 L CTRL Down #1", "1 43 down t1000 total0 C Down #2",
      "1 43 up t1000 total0 C Up #3"},
     "KA2d K43d K43u"},
    {"MacroFirstEventMayBeARelease",
     TCaptureMode::Macro,
     {Event(0x0D, 1000, Ext | Rel), Event(0x0D, 1200, Ext)},
     "11",
     {"1 0D up ext t1000 total0 ENTER Up #1", "1 0D down ext t1200 total200 ENTER Down #3"},
     "K0Du+ D200 K0Dd+"},
};

INSTANTIATE_TEST_SUITE_P(Table, CaptureRules, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureRules, SingleKeyHandlerDecidesTheBlockFlag) {
    RecordingHook recorder;
    recorder.blockSingleKeys = true;
    recorder.hook.RecordKeyboardSingleKey();
    EXPECT_EQ(recorder.Feed({Event(0x41, 1000)}), "1");
}

TEST(CaptureRules, ComboWithoutHandlerPassesEverything) {
    MissingLibraryHook hook;
    hook.RecordKeyboardComboKey();
    EXPECT_FALSE(hook.HandleKeyboardEvent(Event(0x41, 1000)));
}

TEST(CaptureRules, StoppedCaptureIgnoresEvents) {
    RecordingHook recorder;
    recorder.hook.RecordKeyboardComboKey();
    recorder.hook.StopRecordKeyboardComboKey();
    EXPECT_EQ(recorder.Feed({Event(0x41, 1000)}), "0");
    EXPECT_TRUE(recorder.reports.empty());
}

TEST(CaptureRules, ComboCaptureRestartsTheSecondKeyWindow) {
    RecordingHook recorder;
    recorder.hook.RecordKeyboardComboKey();
    recorder.Feed({Event(0x41, 1000)});
    recorder.hook.RecordKeyboardComboKey();
    recorder.Feed({Event(0x42, 1010)});
    EXPECT_EQ(recorder.reports.back(), "B 42/0 00/0 m0");
}

TEST(CaptureRules, MacroRecordingStopsBefore500EntriesAreExceededAndThenPassesKeys) {
    RecordingHook recorder;
    recorder.hook.RecordKeyboardMacroKeyEx();
    std::string blocks;
    uint32_t time = 1000;
    for (int i = 0; i < 200; ++i) {
        blocks += recorder.Feed({Event(0x41, time), Event(0x41, time + 10, Rel)});
        time += 20;
    }
    const TMacroKeyList& list = recorder.hook.MacroKeyList();
    // The first press adds one entry, every later event a delay and a key entry: after 250
    // events 499 entries, and the 251st would need two places.
    ASSERT_EQ(list.size(), MacroRecordingLimit - 1);
    EXPECT_EQ(blocks, std::string(250, '1') + std::string(150, '0'));
    EXPECT_EQ(list.back().nKeyType, MacroHookEntryKey);
    EXPECT_EQ(list.back().nKeyState, 0);
}

TEST(CaptureRules, MacroStopDeliversTheListOnceAndEmptiesIt) {
    RecordingHook recorder;
    std::vector<std::string> delivered;
    recorder.hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        delivered.push_back(Entries(list));
    };
    recorder.hook.StopRecordKeyboardMacroKeyEx(); // stop without start: an empty list
    recorder.hook.RecordKeyboardMacroKeyEx();
    recorder.Feed({Event(0x41, 1000), Event(0x41, 1030, Rel)});
    recorder.hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(delivered, (std::vector<std::string>{"", "K41d D30 K41u"}));
    EXPECT_TRUE(recorder.hook.MacroKeyList().empty());
    EXPECT_EQ(recorder.hook.Mode(), TCaptureMode::None);
}

TEST(CaptureRules, NewRecordingForgetsTheHeldKeys) {
    RecordingHook recorder;
    recorder.hook.RecordKeyboardMacroKeyEx();
    recorder.Feed({Event(0x41, 1000)});
    recorder.hook.RecordKeyboardMacroKeyEx();
    recorder.Feed({Event(0x41, 5000)});
    EXPECT_EQ(Entries(recorder.hook.MacroKeyList()), "K41d");
}

TEST(ElapsedMs, CountsAcrossTheWrapAndNeverBackwards) {
    EXPECT_EQ(ElapsedMs(1080, 1000), 80u);
    EXPECT_EQ(ElapsedMs(0x10, 0xFFFFFFF0), 0x20u);
    EXPECT_EQ(ElapsedMs(1000, 1080), 0u);
    EXPECT_EQ(ElapsedMs(1000, 1000), 0u);
}

} // namespace
} // namespace zrv
