// The action editor: selection rules, clipboard rules, write-back into the macro list, the
// pairing check and its repair.
#include "MacroTestSupport.h"
#include "macros/TuiActionsClass.h"
#include "macros/TuiMacroClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace zrv;
using namespace zrv::test;

namespace {

// One macro "M" in a list, its editor loaded with `actions`.
class ActionEditor : public ::testing::Test {
protected:
    TuiActionsClass& Load(const std::vector<TMACROKEY>& actions) {
        macros.CreateNewMacro(u"M");
        TMACROKEYINFO record = macros.MacroKeyInfoList()[0];
        const TMACROKEYINFO withActions = MacroWith(actions);
        std::copy(std::begin(withActions.MacroList), std::end(withActions.MacroList),
                  record.MacroList);
        record.MacroListCount = withActions.MacroListCount;
        macros.CurrentMacroAction()->SetMacroKeyInfo(record);
        return *macros.CurrentMacroAction();
    }
    const TMACROKEYINFO& Stored() const { return macros.MacroKeyInfoList()[0]; }

    TuiMacroClass macros;
};

struct DeleteCase {
    const char* what;
    int count;
    int selected;
    int deleted;
    int expectedSelection;
    int expectedCount;
};

class DeleteSelection : public ActionEditor, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSelection, FollowsTheRules) {
    const DeleteCase& c = GetParam();
    std::vector<TMACROKEY> actions;
    for (int i = 0; i < c.count; ++i) {
        actions.push_back(KeyDown(static_cast<uint8_t>(0x41 + i)));
    }
    TuiActionsClass& editor = Load(actions);
    editor.SetActionIndex(c.selected);
    editor.DeleteAction(c.deleted);
    EXPECT_EQ(editor.ActionIndex(), c.expectedSelection);
    EXPECT_EQ(editor.GetCount(), c.expectedCount);
    EXPECT_EQ(ActionsOf(Stored()), editor.Actions()); // written back at once
}

INSTANTIATE_TEST_SUITE_P(
    ActionEditor, DeleteSelection,
    ::testing::Values(
        // The index keeps its number, so the selection moves to the following action.
        DeleteCase{"before the selection", 4, 2, 0, 2, 3},
        DeleteCase{"after the selection", 4, 1, 3, 1, 3},
        DeleteCase{"the selected last action", 4, 3, 3, 2, 3},
        DeleteCase{"the only action", 1, 0, 0, -1, 0},
        DeleteCase{"an index past the end", 4, 1, 4, 1, 4},
        DeleteCase{"a negative index", 4, 1, -1, 1, 4}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (auto& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(ActionEditor, PasteGoesBeforeTheSelectionAndKeepsItsAction) {
    TuiActionsClass& editor = Load(Keys({'A', 'B', 'C'}));
    editor.CopyAction(0);
    editor.SetActionIndex(2);
    editor.PasteAction(2);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'B', 'A', 'C'}));
    EXPECT_EQ(editor.ActionIndex(), 3); // still on C
    EXPECT_EQ(ActionsOf(Stored()), editor.Actions());
}

TEST_F(ActionEditor, ACopyPastesAgainAndACutOnce) {
    TuiActionsClass& editor = Load(Keys({'A', 'B'}));
    editor.CopyAction(0);
    editor.PasteAction(1);
    editor.PasteAction(1);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'A', 'A', 'B'}));
    EXPECT_TRUE(editor.HasClipboard());

    editor.CutAction(3);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'A', 'A'}));
    editor.PasteAction(0);
    editor.PasteAction(0);
    EXPECT_EQ(editor.Actions(), Keys({'B', 'A', 'A', 'A'}));
    EXPECT_FALSE(editor.HasClipboard());
}

TEST_F(ActionEditor, ACutActionIsNeverLostByAPaste) {
    // Cutting the only action and pasting it back restores it.
    TuiActionsClass& editor = Load(Keys({'A'}));
    editor.CutAction(0);
    EXPECT_TRUE(editor.IsEmpty());
    editor.PasteAction(editor.ActionIndex());
    EXPECT_EQ(editor.Actions(), Keys({'A'}));
    EXPECT_FALSE(editor.HasClipboard());
    EXPECT_EQ(ActionsOf(Stored()), Keys({'A'}));

    // A paste that cannot take place keeps the cut action on the clipboard.
    editor.CutAction(0);
    editor.InsertActionAfter(KeyDown('B'), 0);
    editor.PasteAction(7);
    EXPECT_EQ(editor.Actions(), Keys({'B'}));
    EXPECT_TRUE(editor.HasClipboard());
    editor.PasteAction(0);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'B'}));
}

TEST_F(ActionEditor, MovesAtTheEdgesChangeAndWriteNothing) {
    TuiActionsClass& editor = Load(Keys({'A', 'B', 'C'}));
    // Mark the list slot; a write-back would replace the mark with the editor's copy.
    macros.MacroKeyInfoList()[0].nLoopCount = 77;
    editor.MoveUpAction(0);
    editor.MoveDownAction(2);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'B', 'C'}));
    EXPECT_EQ(Stored().nLoopCount, 77);

    editor.SetActionIndex(1);
    editor.MoveDownAction(1);
    EXPECT_EQ(editor.Actions(), Keys({'A', 'C', 'B'}));
    EXPECT_EQ(editor.ActionIndex(), 2); // the selection follows its action
    editor.MoveUpAction(1);
    EXPECT_EQ(editor.Actions(), Keys({'C', 'A', 'B'}));
    EXPECT_EQ(editor.ActionIndex(), 2); // other actions moved; the selection stays
}

TEST_F(ActionEditor, InsertPositionsAndTheSlotLimit) {
    TuiActionsClass& editor = Load(Keys({'A', 'B'}));
    editor.InsertActionAfter(KeyDown('X'), 2); // index = count appends
    EXPECT_EQ(editor.Actions(), Keys({'A', 'B', 'X'}));
    EXPECT_EQ(editor.ActionIndex(), 2);
    editor.InsertActionAfter(KeyDown('Y'), 4); // past the end: nothing
    editor.InsertAction(KeyDown('Y'), 3);      // before an action that is not there: nothing
    EXPECT_EQ(editor.GetCount(), 3);

    while (!editor.IsFull()) {
        editor.InsertActionAfter(Delay(1), editor.GetCount());
    }
    EXPECT_EQ(editor.GetCount(), MacroActionSlots);
    editor.InsertAction(KeyDown('Z'), 0);
    editor.InsertActionAfter(KeyDown('Z'), 0);
    EXPECT_EQ(editor.GetCount(), MacroActionSlots);
    EXPECT_EQ(Stored().MacroListCount, MacroActionSlots);
}

TEST_F(ActionEditor, TotalDelayAddsOnlyDelays) {
    TuiActionsClass& editor =
        Load({Delay(10), KeyDown('A'), Delay(300), KeyUp('A'), Delay(65535), MouseDown(1)});
    EXPECT_EQ(editor.TotalDelay(), 65845u);
}

TEST_F(ActionEditor, DelayValuesKeepTheLow16Bits) {
    TuiActionsClass& editor = Load({Delay(10), KeyDown(0x0D, 1)});
    editor.SetDelayValue(0, 70000);
    EXPECT_EQ(editor.GetDelayValue(0), 70000 & 0xFFFF);
    EXPECT_EQ(editor.GetDelayValue(1), 0x010D); // any type reads as its two value bytes
    EXPECT_EQ(editor.GetDelayValue(2), 0);
    EXPECT_EQ(Stored().MacroList[0].delayMs(), 70000 & 0xFFFF);
}

TEST(ActionEditorLoading, CountsOutsideTheSlotsAreCut) {
    TMACROKEYINFO foreign = MacroWith(Keys({'A'}));
    foreign.MacroListCount = 5000;
    EXPECT_EQ(TuiActionsClass(foreign, nullptr, -1).GetCount(), MacroActionSlots);
    foreign.MacroListCount = -3;
    const TuiActionsClass none(foreign, nullptr, -1);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.ActionIndex(), -1);
}

struct PairingCase {
    const char* what;
    std::vector<TMACROKEY> actions;
    int32_t errors;
};

class PairingCheck : public ActionEditor, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(PairingCheck, CountsBrokenPairsIntoTheListSlot) {
    const PairingCase& c = GetParam();
    TuiActionsClass& editor = Load(c.actions);
    editor.CheckErrors();
    EXPECT_EQ(Stored().HaveErrors, c.errors > 0 ? 1 : 0);
    EXPECT_EQ(Stored().ErrorCount, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    ActionEditor, PairingCheck,
    ::testing::Values(PairingCase{"second_press", {KeyDown('A'), KeyDown('A'), KeyUp('A')}, 1},
                      PairingCase{"release_without_press", {KeyUp('A')}, 1},
                      PairingCase{"never_released", {KeyDown('A')}, 1},
                      PairingCase{"mouse_left_down_alone", {MouseDown(1)}, 0},
                      PairingCase{"media_down_alone", {MediaDown(0x00E9)}, 0},
                      PairingCase{"well_formed", {KeyDown('A'), Delay(5), KeyUp('A')}, 0},
                      // Keypad Enter and main Enter are different keys.
                      PairingCase{
                          "keypad_enter_down_main_enter_up", {KeyDown(0x0D, 1), KeyUp(0x0D, 0)}, 2},
                      // One flag table: a key of code 1 is released by a left-button up.
                      PairingCase{"shared_flag_table", {KeyDown(1), MouseUp(1)}, 0},
                      PairingCase{"empty", {}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ActionEditor, RepairRemovesTheLastPressOfAStuckKey) {
    TuiActionsClass& editor =
        Load({KeyDown('A'), KeyDown('B'), KeyUp('B'), Delay(10), KeyDown('A')});
    editor.CheckErrors();
    ASSERT_EQ(Stored().HaveErrors, 1);
    editor.SetActionIndex(4);
    editor.RemoveErrors();
    const std::vector<TMACROKEY> expected{KeyDown('A'), KeyDown('B'), KeyUp('B'), Delay(10)};
    EXPECT_EQ(editor.Actions(), expected);
    EXPECT_EQ(ActionsOf(Stored()), expected);
    EXPECT_EQ(Stored().HaveErrors, 0);
    EXPECT_EQ(Stored().ErrorCount, 0);
    EXPECT_EQ(editor.ActionIndex(), 4); // not adjusted: one past the end now
}

TEST_F(ActionEditor, RepairLeavesDoublePressesAndLoneReleases) {
    const std::vector<TMACROKEY> actions{KeyDown('A'), KeyDown('A'), KeyUp('A'), KeyUp('C'),
                                         MouseDown(2)};
    TuiActionsClass& editor = Load(actions);
    editor.CheckErrors();
    editor.RemoveErrors();
    EXPECT_EQ(editor.Actions(), actions);
    EXPECT_EQ(Stored().HaveErrors, 0);
}

} // namespace
