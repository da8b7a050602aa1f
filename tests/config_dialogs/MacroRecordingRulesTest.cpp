// The macro manager's recording rules without a window: live rows, storing a recording and
// the mouse click insertion, as tables.
#include "config_app/dialogs/MacroRecordingRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrv {
namespace {

TMACROKEYHOOK Key(uint16_t vk, bool down, uint16_t extended = 0) {
    TMACROKEYHOOK entry;
    entry.nKeyType = MacroHookEntryKey;
    entry.nKeyState = down ? 1 : 0;
    entry.nKeyValue = vk;
    entry.nKeyValueExtended = extended;
    return entry;
}

TMACROKEYHOOK Delay(uint16_t ms) {
    TMACROKEYHOOK entry;
    entry.nKeyType = MacroHookEntryDelay;
    entry.nKeyValue = ms;
    return entry;
}

// "D 41", "U 41", "25 ms" for the stored actions.
std::vector<std::string> Actions(const TMACROKEYINFO& record) {
    std::vector<std::string> out;
    for (int i = 0; i < record.MacroListCount; ++i) {
        const TMACROKEY& a = record.MacroList[i];
        char text[32];
        if (a.nKeyType == MACRO_ACTION_DELAY)
            std::snprintf(text, sizeof text, "%u ms", a.delayMs());
        else
            std::snprintf(text, sizeof text, "%s %02X%s", a.nKeyState ? "D" : "U", a.VALUE1,
                          a.VALUE2 ? " ext" : "");
        out.emplace_back(text);
    }
    return out;
}

TRecordingOptions Opts(bool autoDelay, bool custom = false, int customValue = 10, bool loop = false,
                       int loopValue = 1) {
    return {autoDelay, custom, customValue, loop, loopValue};
}

TEST(MacroRecordingRules, StoringARecording) {
    const TMacroKeyList aTap{Key(0x41, true), Delay(37), Key(0x41, false)};
    const struct {
        const char* name;
        TMacroKeyList entries;
        TRecordingOptions options;
        std::vector<std::string> actions;
        uint16_t autoDelayFlag;
        uint16_t loops;
    } cases[] = {
        {"delays off", aTap, Opts(false), {"D 41", "U 41"}, 0, 0},
        {"delays on", aTap, Opts(true), {"D 41", "37 ms", "U 41"}, 1, 0},
        {"default delay 25",
         {Key(0x41, true), Delay(900), Key(0x41, false), Delay(3), Key(0x42, true)},
         Opts(true, true, 25),
         {"D 41", "25 ms", "U 41", "25 ms", "D 42"},
         1,
         0},
        // Same-time events: the recorder makes no delay entry, so none is stored.
        {"same time", {Key(0x41, true), Key(0x42, true)}, Opts(true), {"D 41", "D 42"}, 1, 0},
        {"zero delay stored as 1 ms",
         {Key(0x41, true), Delay(0), Key(0x41, false)},
         Opts(true),
         {"D 41", "1 ms", "U 41"},
         1,
         0},
        {"exact repeat dropped",
         {Key(0x41, true), Key(0x41, true), Key(0x41, false, 1)},
         Opts(false),
         {"D 41", "U 41 ext"},
         0,
         0},
        {"extended flag kept",
         {Key(0xA3, true, 1), Key(0xA3, false, 1)},
         Opts(false),
         {"D A3 ext", "U A3 ext"},
         0,
         0},
        {"loop count", aTap, Opts(false, false, 10, true, 7), {"D 41", "U 41"}, 0, 7},
        {"loop count 0 is no loop", aTap, Opts(false, false, 10, true, 0), {"D 41", "U 41"}, 0, 0},
    };
    for (const auto& c : cases) {
        TMACROKEYINFO current{};
        current.nLoopCount = 99;
        current.MacroListCount = 3; // the old actions go
        const TMACROKEYINFO stored = StoreRecording(current, c.entries, c.options);
        EXPECT_EQ(Actions(stored), c.actions) << c.name;
        EXPECT_EQ(stored.nAutoAddDelay, c.autoDelayFlag) << c.name;
        EXPECT_EQ(stored.nLoopCount, c.loops) << c.name;
    }
}

TEST(MacroRecordingRules, FortyKeystrokesStoreTheFirstFiftyNineActions) {
    TMacroKeyList entries;
    for (int i = 0; i < 40; ++i) {
        if (!entries.empty())
            entries.push_back(Delay(20));
        entries.push_back(Key(static_cast<uint16_t>(0x41 + i % 26), true));
        entries.push_back(Delay(15));
        entries.push_back(Key(static_cast<uint16_t>(0x41 + i % 26), false));
    }
    const TMACROKEYINFO stored = StoreRecording(TMACROKEYINFO{}, entries, Opts(true));
    EXPECT_EQ(stored.MacroListCount, 59);
    EXPECT_EQ(stored.MacroList[58].nKeyType, MACRO_ACTION_KEY); // entry 59 of the walk
    EXPECT_EQ(stored.MacroList[59].nKeyType, 0);                // nothing beyond
}

TEST(MacroRecordingRules, LiveRows) {
    const struct {
        const char* name;
        int items;
        uint32_t totalTime;
        TRecordingOptions options;
        bool full;
        int delayRow; // -1: none
    } cases[] = {
        {"first key has no delay", 0, 120, Opts(true), false, -1},
        {"delay shown", 2, 120, Opts(true), false, 120},
        {"same time no delay", 2, 0, Opts(true), false, -1},
        {"custom delay even at 0 ms", 2, 0, Opts(true, true, 25), false, 25},
        {"delays off", 2, 120, Opts(false), false, -1},
        {"long pause not shown", 2, 10000, Opts(true), false, -1},
        {"58 items still take one", 58, 5, Opts(true), false, 5},
        {"59 items: reached max", 59, 5, Opts(true), true, -1},
    };
    for (const auto& c : cases) {
        const TLiveStep step = LiveStepFor(c.items, c.totalTime, c.options);
        EXPECT_EQ(step.full, c.full) << c.name;
        EXPECT_EQ(step.delayRow ? static_cast<int>(*step.delayRow) : -1, c.delayRow) << c.name;
    }
}

TEST(MacroRecordingRules, MouseClicksAndTheActionLimit) {
    const struct {
        int item;
        bool autoDelay;
        int count;
        uint8_t button;
        size_t actions;
        bool fits;
    } cases[] = {
        {1, true, 57, 1, 3, false}, // 57 + 3 > 59
        {1, false, 57, 1, 2, true}, // 57 + 2 = 59
        {2, true, 56, 2, 3, true},  {3, false, 0, 4, 2, true}, {3, true, 59, 4, 3, false},
    };
    for (const auto& c : cases) {
        const uint8_t button = MouseButtonOfMenuItem(c.item);
        EXPECT_EQ(button, c.button);
        const auto click = MouseClickActions(button, c.autoDelay);
        ASSERT_EQ(click.size(), c.actions);
        EXPECT_EQ(click.front().nKeyState, KEY_STATE_DOWN);
        EXPECT_EQ(click.back().nKeyState, KEY_STATE_UP);
        EXPECT_EQ(click.back().VALUE1, c.button);
        if (c.autoDelay) {
            EXPECT_EQ(click[1].delayMs(), 10);
        }
        EXPECT_EQ(ActionsFit(c.count, click.size()), c.fits) << c.count;
    }
    EXPECT_EQ(MouseButtonOfMenuItem(4), 0);
}

} // namespace
} // namespace zrv
