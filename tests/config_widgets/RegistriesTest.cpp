/*
 * Checks two registries without opening a window: a list of named commands that a setting runs for
 * a set or a get, and a list of function items that carry an ID, a buffer and a handler. The tests
 * fill a list, then read back names, IDs, buffers or recorded calls to pin down numbering, order,
 * copying and what happens when no handler is assigned.
 */
#include "config_app/widgets/CommandSetting.h"
#include "config_app/widgets/FunctionManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace zrv;

namespace {

std::vector<std::string> NamesOf(const TuiCommands& commands) {
    std::vector<std::string> names;
    for (int i = 0; i < commands.Count(); ++i) {
        names.push_back(commands[i].Name());
    }
    return names;
}

} // namespace

TEST(CommandSettingTest, EmptyRegistrySucceedsAndDoesNothing) {
    TuiCommandSetting setting;
    int value = 7;
    EXPECT_TRUE(setting.SetData(&value, sizeof value));
    EXPECT_TRUE(setting.GetData(&value, sizeof value));
    EXPECT_EQ(value, 7);
}

TEST(CommandSettingTest, RunsAssignedHandlersInOrderAndSkipsUnassigned) {
    TuiCommandSetting setting;
    std::vector<std::string> calls;
    // Builds a handler that logs one call as name, direction, the int in the buffer and the size,
    // for example "SetButton:set:42:4". The buffer is read as an int, so callers must pass one.
    // `name` is kept as a bare pointer, which works because the arguments are string literals.
    auto recorder = [&calls](const char* name) {
        return [&calls, name](TuiGetSet type, void* buffer, uint32_t size) {
            calls.push_back(std::string(name) + (type == TuiGetSet::uiSet ? ":set:" : ":get:") +
                            std::to_string(*static_cast<int*>(buffer)) + ":" +
                            std::to_string(size));
        };
    };
    setting.Commands().Add("SetButton", recorder("SetButton"));
    setting.Commands().Add("Unassigned", nullptr);
    setting.Commands().Add("SetCPI", recorder("SetCPI"));

    int record = 42;
    EXPECT_TRUE(setting.SetData(&record, sizeof record));
    EXPECT_TRUE(setting.GetData(&record, sizeof record));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetButton:set:42:4", "SetCPI:set:42:4",
                                               "SetButton:get:42:4", "SetCPI:get:42:4"}));
}

TEST(CommandSettingTest, UnnamedCommandsTakeTheSmallestFreeNumber) {
    TuiCommands commands;
    commands.Add();
    commands.Add();
    commands.Add();
    EXPECT_EQ(NamesOf(commands), (std::vector<std::string>{"Command1", "Command2", "Command3"}));

    // Index 1 is Command2. Removing it leaves Command1 and Command3, and the next unnamed command
    // takes the free number 2 but goes to the end of the list, hence the order 1, 3, 2.
    commands.Delete(1);
    commands.Add();
    EXPECT_EQ(NamesOf(commands), (std::vector<std::string>{"Command1", "Command3", "Command2"}));
}

TEST(CommandSettingTest, NamesAreComparedWithoutCase) {
    TuiCommands commands;
    // The lower-case name still occupies number 1, so the next automatic name is Command2.
    commands.Add().SetName("command1");
    EXPECT_EQ(commands.Add().Name(), "Command2");
}

TEST(CommandSettingTest, AssigningCopiesTheOtherList) {
    TuiCommandSetting source;
    int runs = 0;
    source.Commands().Add("SetLED", [&runs](TuiGetSet, void*, uint32_t) { ++runs; });
    TuiCommandSetting copy;
    // This entry has to disappear: a count of 1 afterwards shows that the list is replaced, not
    // extended.
    copy.Commands().Add("Old", nullptr);
    copy.SetCommands(source.Commands());

    ASSERT_EQ(copy.Commands().Count(), 1);
    EXPECT_EQ(copy.Commands()[0].Name(), "SetLED");
    copy.SetData(nullptr, 0);
    EXPECT_EQ(runs, 1);
}

TEST(FunctionManagerTest, UnnamedItemsAreNumberedAndGetTheirNumberAsID) {
    TuiFunctions items;
    items.Add();
    items.Add().SetName("Stored"); // a form's stored name replaces the automatic one
    TuiFunctionItem& third = items.Add();
    EXPECT_EQ(items[0].Name(), "Item1");
    EXPECT_EQ(items[0].ItemID(), 1u);
    EXPECT_EQ(items[1].Name(), "Stored");
    EXPECT_EQ(items[1].ItemID(), 2u);
    // "Item2" is free again once the second item was renamed.
    EXPECT_EQ(third.Name(), "Item2");
    // The ID comes from the number in the automatic name, not from the position. The renamed
    // second item keeps ID 2, so two items now share it: IDs are not unique after a rename.
    EXPECT_EQ(third.ItemID(), 2u);
}

TEST(FunctionManagerTest, ItemInsertedWithANameKeepsItAndHasNoID) {
    TuiFunctions items;
    items.AddNamed("item1");
    TuiFunctionItem& named = items[0];
    EXPECT_EQ(named.Name(), "item1");
    // A given name brings no automatic number, so the ID stays 0. The name still blocks Item1
    // regardless of case, which is why the next item becomes Item2 with ID 2.
    EXPECT_EQ(named.ItemID(), 0u);
    TuiFunctionItem& next = items.Add();
    EXPECT_EQ(next.Name(), "Item2");
    EXPECT_EQ(next.ItemID(), 2u);
}

TEST(FunctionManagerTest, BufferIsAnOwnedCopyAndSizeZeroKeepsIt) {
    TuiFunctionManager manager;
    TuiFunctionItem& function = manager.Items().Add();
    std::array<uint8_t, 3> data{1, 2, 3};
    function.SetBuffer(data.data(), data.size());
    // Changing the caller's array after SetBuffer shows whether the item made its own copy: it
    // must still hold 1.
    data[0] = 9;
    ASSERT_EQ(function.GetBufferSize(), 3u);
    EXPECT_EQ(static_cast<uint8_t*>(function.BufferPointer())[0], 1);

    // The array now starts with 9, so reading 1 afterwards proves that a size of zero neither
    // clears the buffer nor copies anything new.
    function.SetBuffer(data.data(), 0);
    EXPECT_EQ(function.GetBufferSize(), 3u);
    EXPECT_EQ(static_cast<uint8_t*>(function.BufferPointer())[0], 1);
}

TEST(FunctionManagerTest, RunItPassesIDAndBuffer) {
    TuiFunctionManager manager;
    TuiFunctionItem& function = manager.Items().Add();
    function.RunIt(); // no handler: nothing happens

    const uint16_t value = 0x1234;
    function.SetBuffer(&value, sizeof value);
    // Starts at a value no item here has as its ID, so a handler that never ran cannot pass for
    // one that got 1.
    int seenId = -1;
    uint32_t seenSize = 0;
    uint16_t seenValue = 0;
    function.SetOnExecute([&](int id, void* buffer, uint32_t size) {
        seenId = id;
        seenSize = size;
        seenValue = *static_cast<uint16_t*>(buffer);
    });
    function.RunIt();
    EXPECT_EQ(seenId, 1);
    EXPECT_EQ(seenSize, 2u);
    EXPECT_EQ(seenValue, 0x1234);
}
