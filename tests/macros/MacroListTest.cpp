// The macro list of a set: names, creation and deletion with renumbering, the current macro
// and its editor, recording inserted after the selection.
#include "MacroTestSupport.h"
#include "common/TextFields.h"
#include "macros/TuiMacroClass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace zrv;
using namespace zrv::test;

namespace {

// Numbers start at 1 while slots start at 0, so after Fill(macros, 3) slot 2 holds Macro3.
std::u16string Name(int i) {
    return u"Macro" + FromUtf8(std::to_string(i));
}

// Each creation makes the new macro current, so a filled list ends with its last macro selected. A
// failed assertion leaves only this helper; the calling test goes on with a shorter list.
void Fill(TuiMacroClass& macros, int count) {
    for (int i = 1; i <= count; ++i) {
        ASSERT_TRUE(macros.CreateNewMacro(Name(i)));
    }
}

TEST(MacroList, NamesAreExactAndCaseSensitive) {
    TuiMacroClass macros;
    ASSERT_TRUE(macros.CreateNewMacro(u"Macro1"));
    EXPECT_FALSE(macros.CreateNewMacro(u"Macro1"));
    EXPECT_EQ(macros.MacroListCount(), 1);
    EXPECT_TRUE(macros.CreateNewMacro(u"macro1"));
    EXPECT_EQ(macros.IndexOfMacroName(u"macro1"), 1);
    EXPECT_EQ(macros.IndexOfMacroName(u"MACRO1"), -1);
    EXPECT_EQ(macros.MacroListIndex(), 1);
    EXPECT_EQ(macros.MacroKeyInfoList()[1].nMacroIndex, 1);
}

TEST(MacroList, LongNamesFillTheFieldAndAreCutBeforeComparing) {
    TuiMacroClass macros;
    const std::u16string fifty(MacroNameLength, u'n');
    ASSERT_TRUE(macros.CreateNewMacro(fifty));
    const TMACROKEYINFO& stored = macros.MacroKeyInfoList()[0];
    const auto* raw = reinterpret_cast<const uint8_t*>(&stored);
    // Read by byte offset rather than through a member: a name that uses all fifty units must
    // leave these two bytes zero.
    EXPECT_EQ(raw[882], 0);
    EXPECT_EQ(raw[883], 0);
    EXPECT_EQ(stored.Version, 0u);
    EXPECT_EQ(MacroNameOf(stored), fifty);

    // Sixty characters are stored as the first fifty, so they name the same macro.
    EXPECT_FALSE(macros.CreateNewMacro(fifty + u"0123456789"));
    EXPECT_EQ(macros.MacroListCount(), 1);
}

TEST(MacroList, AFullListRefusesNewMacros) {
    TuiMacroClass macros;
    Fill(macros, MacroListSlots);
    EXPECT_TRUE(macros.IsFull());
    EXPECT_FALSE(macros.CreateNewMacro(u"one more"));
    EXPECT_EQ(macros.MacroListCount(), MacroListSlots);
}

// deleted may be equal to count, which names no slot; expectedCurrent is -1 when no macro is left.
struct DeleteMacroCase {
    int count;
    int current;
    int deleted;
    int expectedCurrent;
};

class DeleteMacro : public ::testing::TestWithParam<DeleteMacroCase> {};

// The current macro is kept as a number. With three macros, current 1 and slot 0 deleted, the
// index stays 1 but now means Macro3, which moved down from slot 2. With current 2 and slot 2
// deleted, the index drops to 1, the new last slot.
TEST_P(DeleteMacro, RenumbersAndClampsTheCurrentIndex) {
    const DeleteMacroCase& c = GetParam();
    TuiMacroClass macros;
    Fill(macros, c.count);
    macros.SetMacroListIndex(c.current);
    macros.DeleteMacro(c.deleted);
    EXPECT_EQ(macros.MacroListIndex(), c.expectedCurrent);
    for (int i = 0; i < macros.MacroListCount(); ++i) {
        EXPECT_EQ(macros.MacroKeyInfoList()[i].nMacroIndex, i);
    }
}

INSTANTIATE_TEST_SUITE_P(MacroList, DeleteMacro,
                         ::testing::Values(DeleteMacroCase{3, 2, 2, 1},   // current last: clamped
                                           DeleteMacroCase{3, 1, 0, 1},   // index keeps its number
                                           DeleteMacroCase{1, 0, 0, -1},  // now empty
                                           DeleteMacroCase{3, 1, 3, 1})); // invalid: nothing

TEST(MacroList, DeleteByNameTakesTheExactName) {
    TuiMacroClass macros;
    Fill(macros, 3);
    macros.DeleteMacro(u"MACRO2");
    EXPECT_EQ(macros.MacroListCount(), 3);
    macros.DeleteMacro(u"Macro2");
    ASSERT_EQ(macros.MacroListCount(), 2);
    EXPECT_EQ(MacroNameOf(macros.MacroKeyInfoList()[1]), u"Macro3");
}

// Macro3 starts in slot 2 and is edited through one pointer throughout. Deleting slot 0 moves it
// to slot 1, where the edit must land; deleting slot 1 removes it, and the next edit must leave
// Macro2 alone. The test relies on the editor object outliving its macro.
TEST(MacroList, AnEditorNeverWritesIntoAnotherMacrosSlot) {
    TuiMacroClass macros;
    Fill(macros, 3);
    macros.SetMacroListIndex(2);
    TuiActionsClass* editor = macros.CurrentMacroAction();

    // An earlier macro goes: the editor follows its own macro to its new place.
    macros.DeleteMacro(0);
    editor->InsertActionAfter(KeyDown('A'), 0);
    EXPECT_EQ(MacroNameOf(macros.MacroKeyInfoList()[1]), u"Macro3");
    EXPECT_EQ(ActionsOf(macros.MacroKeyInfoList()[1]), Keys({'A'}));
    EXPECT_EQ(macros.MacroKeyInfoList()[0].MacroListCount, 0);

    // Its own macro goes: its edits reach no slot.
    macros.DeleteMacro(1);
    editor->InsertActionAfter(KeyDown('B'), 1);
    ASSERT_EQ(macros.MacroListCount(), 1);
    EXPECT_EQ(MacroNameOf(macros.MacroKeyInfoList()[0]), u"Macro2");
    EXPECT_EQ(macros.MacroKeyInfoList()[0].MacroListCount, 0);
}

TEST(MacroList, ReplacingTheListMakesMacroZeroCurrent) {
    TuiMacroClass macros;
    Fill(macros, 2);
    TuiActionsClass* old = macros.CurrentMacroAction(); // edits macro 1
    old->InsertActionAfter(KeyDown('Z'), 0);
    // Two macros, so that slot 1, which the old editor was writing to, exists in the new list as
    // well and a late write would show in R.
    std::vector<TMACROKEYINFO> other{MacroWith(Keys({'Q'})), MacroWith(Keys({'R'}))};
    macros.SetMacroKeyInfoList(other);
    EXPECT_EQ(macros.MacroListIndex(), 0);
    old->DeleteAction(0); // the editor of the replaced list must not touch the new one
    EXPECT_EQ(ActionsOf(macros.MacroKeyInfoList()[1]), Keys({'R'}));

    macros.SetMacroKeyInfoList({});
    EXPECT_EQ(macros.MacroListIndex(), 0); // an empty list leaves it as it was
}

TEST(MacroList, ProfileListTakesTheCountAndKeepsLaterSlots) {
    TuiMacroClass macros;
    Fill(macros, 2);
    TMACROKEYINFOLIST list;
    // The fill pattern shows which slots the call writes: two macros are copied, so the count in
    // slot 2 must still read 0xABABABAB.
    std::memset(&list, 0xAB, sizeof(list));
    macros.GetMacroKeyInfoList(list);
    EXPECT_EQ(list.nMacroInfoCount, 2);
    EXPECT_EQ(MacroNameOf(list.MacroInfos[1]), u"Macro2");
    EXPECT_EQ(list.MacroInfos[2].MacroListCount, static_cast<int32_t>(0xABABABAB));

    // 31 macros from a stored set: the profile's list takes the first 30.
    std::vector<TMACROKEYINFO> many(MacroSetMacroSlots, MacroWith({}));
    macros.SetMacroKeyInfoList(many);
    macros.GetMacroKeyInfoList(list);
    EXPECT_EQ(list.nMacroInfoCount, MacroListSlots);
}

// A filled clipboard is the marker for the rebuild, since a new editor starts without one. The
// editor is fetched again for each step because a pointer held across an option change could refer
// to the earlier one.
TEST(MacroList, OptionChangesRebuildTheEditor) {
    TuiMacroClass macros;
    Fill(macros, 1);
    macros.CurrentMacroAction()->InsertActionAfter(KeyDown('A'), 0);
    macros.CurrentMacroAction()->CopyAction(0);
    macros.SetMacroLoopValue(0, 1, 5);
    EXPECT_FALSE(macros.CurrentMacroAction()->HasClipboard());
    EXPECT_EQ(macros.CurrentMacroAction()->GetMacroKeyInfo().nLoopCount, 5);
    macros.SetMacroAutoDelay(0, 1);
    // The editor's record carries the options, so its next write-back keeps them.
    macros.CurrentMacroAction()->DeleteAction(0);
    EXPECT_EQ(macros.MacroKeyInfoList()[0].nLoopRunWhenPressed, 1);
    EXPECT_EQ(macros.MacroKeyInfoList()[0].nAutoAddDelay, 1);
}

// Fill leaves Macro2 current, so its editor holds a copy of the record with the old name. An edit
// writes that copy back to the slot; if the rename changed the slot alone, the insertion would
// bring Macro2 back.
TEST(MacroList, RenameReachesTheEditorsCopy) {
    TuiMacroClass macros;
    Fill(macros, 2);
    EXPECT_FALSE(macros.RenameMacro(u"Macro2", u"Macro1"));
    EXPECT_FALSE(macros.RenameMacro(u"nothing", u"Fire"));
    ASSERT_TRUE(macros.RenameMacro(u"Macro2", u"Fire"));
    macros.CurrentMacroAction()->InsertActionAfter(KeyDown('A'), 0);
    EXPECT_EQ(MacroNameOf(macros.MacroKeyInfoList()[1]), u"Fire");
}

// what becomes part of the test's name, so it may hold only letters, digits and underscores and
// must differ between cases. selection is an index into existing; -1 means none, and a value past
// the end is allowed.
struct RecordAfterCase {
    const char* what;
    std::vector<TMACROKEY> existing;
    int selection;
    std::vector<TMACROKEY> recorded;
    std::vector<TMACROKEY> expected;
};

class RecordAfter : public ::testing::TestWithParam<RecordAfterCase> {};

// Recorded actions stay together, in order, behind the selected one: A B with selection 0 and X Y
// recorded gives A X Y B. Both the slot and the editor's copy are compared, since the next edit
// would write a differing copy back.
TEST_P(RecordAfter, KeepsEveryRecordedEvent) {
    const RecordAfterCase& c = GetParam();
    TuiMacroClass macros;
    Fill(macros, 1);
    macros.CurrentMacroAction()->SetMacroKeyInfo(MacroWith(c.existing));
    macros.InsertMacroAfter(MacroWith(c.recorded), c.selection);
    EXPECT_EQ(ActionsOf(macros.MacroKeyInfoList()[0]), c.expected);
    EXPECT_EQ(macros.CurrentMacroAction()->Actions(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MacroList, RecordAfter,
    ::testing::Values(
        RecordAfterCase{"after_the_selection", Keys({'A', 'B'}), 0, Keys({'X', 'Y'}),
                        Keys({'A', 'X', 'Y', 'B'})},
        RecordAfterCase{"after_the_last", Keys({'A', 'B'}), 1, Keys({'X'}), Keys({'A', 'B', 'X'})},
        RecordAfterCase{"empty_macro_no_selection", {}, -1, Keys({'X', 'Y'}), Keys({'X', 'Y'})},
        RecordAfterCase{"no_selection_goes_first", Keys({'A'}), -1, Keys({'X', 'Y'}),
                        Keys({'X', 'Y', 'A'})},
        RecordAfterCase{"stale_selection_appends", Keys({'A'}), 5, Keys({'X', 'Y'}),
                        Keys({'A', 'X', 'Y'})}),
    [](const auto& info) { return std::string(info.param.what); });

// The 57 delays occupy slots 0 to 56, and selection 56 is the last of them. The limit of 59 leaves
// room for two more, so X and Y take slots 57 and 58 and Z is dropped.
TEST(MacroList, RecordAfterStopsAt59Actions) {
    TuiMacroClass macros;
    Fill(macros, 1);
    std::vector<TMACROKEY> existing(57, Delay(1));
    macros.CurrentMacroAction()->SetMacroKeyInfo(MacroWith(existing));
    macros.InsertMacroAfter(MacroWith(Keys({'X', 'Y', 'Z'})), 56);
    const TMACROKEYINFO& stored = macros.MacroKeyInfoList()[0];
    ASSERT_EQ(stored.MacroListCount, MacroActionLimit);
    EXPECT_EQ(stored.MacroList[57], KeyDown('X'));
    EXPECT_EQ(stored.MacroList[58], KeyDown('Y'));
}

// Deletion lowers the count and leaves the old record behind it. A B C shrinks to A, then the
// delay goes into slot 1 and the count becomes 2, while slot 2 still holds C. Readers therefore
// have to stop at MacroListCount.
TEST(MacroList, StaleSlotsNeverReappear) {
    TuiMacroClass macros;
    Fill(macros, 1);
    TuiActionsClass* editor = macros.CurrentMacroAction();
    editor->SetMacroKeyInfo(MacroWith(Keys({'A', 'B', 'C'})));
    editor->DeleteAction(2);
    editor->DeleteAction(1);
    editor->InsertActionAfter(Delay(7), 1);
    EXPECT_EQ(ActionsOf(macros.MacroKeyInfoList()[0]),
              (std::vector<TMACROKEY>{KeyDown('A'), Delay(7)}));
    EXPECT_EQ(macros.MacroKeyInfoList()[0].MacroList[2], KeyDown('C')); // past the count
}

} // namespace
