// zrvctl macro in a temporary home: create, refuse duplicates, rename, show, delete, list.
#include "../profiles/TestHome.h"
#include "MacroTestSupport.h"
#include "ProgramRunner.h"
#include "macros/TuiMacroSetClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace zrv;
using namespace zrv::test;
namespace fs = std::filesystem;

namespace {

struct CommandRun {
    int status;
    std::string output; // stdout and stderr together
};

class ZrvctlMacro : public ::testing::Test {
protected:
    // RunProgram gets the argv {zrvctl, "macro", arguments...}. The output is all of stdout
    // followed by all of stderr, so a search in it finds text from either stream but says nothing
    // about how the two were interleaved.
    CommandRun Zrvctl(const std::vector<std::string>& arguments) const {
        std::vector<std::string> argv{zrv::testing::BuiltProgram("zrvctl"), "macro"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const zrv::testing::ProgramResult run = zrv::testing::RunProgram(argv);
        return {run.exitStatus, run.out + run.err};
    }

    // The one database file below the temporary home.
    std::string DatabaseFile() const {
        // Searches the whole tree, so the tests need not know the folder. An empty string means
        // that no database exists yet, which ListWithoutADatabaseWritesNothing relies on.
        for (const auto& entry : fs::recursive_directory_iterator(home.Root())) {
            if (entry.path().filename() == "MacroSet.MSDB") {
                return entry.path().string();
            }
        }
        return {};
    }

    // gtest builds a new fixture for each TEST_F, so no macro carries over from one test to the
    // next.
    zrv::testing::TestHome home;
};

TEST_F(ZrvctlMacro, EditsTheUsersDatabase) {
    const CommandRun created = Zrvctl({"new", "Fire burst"});
    ASSERT_EQ(created.status, 0) << created.output;
    const std::string file = DatabaseFile();
    ASSERT_FALSE(file.empty());
    // The file is one whole TuiMacroSetDb in size, however few macros are in it.
    EXPECT_EQ(fs::file_size(file), sizeof(TuiMacroSetDb));

    const CommandRun duplicate = Zrvctl({"new", "Fire burst"});
    EXPECT_EQ(duplicate.status, 1);
    EXPECT_NE(duplicate.output.find("exists"), std::string::npos) << duplicate.output;
    EXPECT_EQ(Zrvctl({"new", "fire burst"}).status, 0); // letter case makes another name

    // The new name was taken by the second "new" above, so the rename is refused and Macro1 keeps
    // its name for the rename that follows.
    EXPECT_EQ(Zrvctl({"rename", "Macro1", "fire burst"}).status, 1);
    EXPECT_EQ(Zrvctl({"rename", "Macro1", "Opener"}).status, 0);
    EXPECT_EQ(Zrvctl({"delete", "Macro2"}).status, 0);
    EXPECT_EQ(Zrvctl({"delete", "Macro2"}).status, 1);

    const CommandRun listed = Zrvctl({"list"});
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("DefaultMacroSet"), std::string::npos);
    EXPECT_NE(listed.output.find("Opener"), std::string::npos);
    EXPECT_EQ(listed.output.find("Macro2"), std::string::npos);

    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(file);
    const TuiMacroClass& macros = database.CurrentMacroClass();
    // A new database already holds Macro1 and Macro2. The two "new" calls made four entries, the
    // rename kept its place and the delete closed the gap: Opener, Fire burst, fire burst.
    ASSERT_EQ(macros.MacroListCount(), 3);
    EXPECT_EQ(macros.IndexOfMacroName(u"Opener"), 0);
    EXPECT_EQ(macros.IndexOfMacroName(u"Fire burst"), 1);
    EXPECT_EQ(macros.IndexOfMacroName(u"fire burst"), 2);
}

TEST_F(ZrvctlMacro, LongNamesAreCutTo50Characters) {
    const std::string sixty(60, 'x');
    ASSERT_EQ(Zrvctl({"new", sixty}).status, 0);
    // 55 and 60 letters both become the same 50, so the name must be cut before it is compared
    // with the existing ones.
    EXPECT_EQ(Zrvctl({"new", std::string(55, 'x')}).status, 1); // the same 50 characters
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(DatabaseFile());
    // Index 2 comes right after the two macros that a new database starts with.
    EXPECT_EQ(database.CurrentMacroClass().IndexOfMacroName(std::u16string(50, u'x')), 2);
}

TEST_F(ZrvctlMacro, ShowListsActionsWithKeyNamesAndDelays) {
    ASSERT_EQ(Zrvctl({"new", "Combo"}).status, 0);
    const std::string file = DatabaseFile();
    {
        // The block ends this database object before zrvctl opens the same file.
        TuiMacroSetClass database;
        database.OpenDefaultMacroSet(file);
        TuiMacroClass& macros = database.CurrentMacroClass();
        macros.SetMacroListIndex(macros.IndexOfMacroName(u"Combo"));
        TuiActionsClass& editor = *macros.CurrentMacroAction();
        for (const TMACROKEY& action :
             {KeyDown(0x41), Delay(250), KeyUp(0x41), MouseDown(1), KeyDown(0x0D, 1)}) {
            // Inserting after position GetCount() appends, so the macro keeps the order of the
            // list above.
            editor.InsertActionAfter(action, editor.GetCount());
        }
        editor.CheckErrors();
        // The edits are first copied back into the macro list, then the whole set is written to
        // the file. Without both steps zrvctl would not show them.
        database.SaveBackCurrentMacroClassDataToCurrentMacroList();
        database.SaveMacroSetDB();
    }
    const CommandRun shown = Zrvctl({"show", "Combo"});
    ASSERT_EQ(shown.status, 0) << shown.output;
    // The delay counts as an action of its own: four key and mouse actions and one delay make 5.
    EXPECT_NE(shown.output.find("5 actions, total delay 250 ms"), std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find("250 ms"), std::string::npos);
    EXPECT_NE(shown.output.find("Mouse Left Click"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("down"), std::string::npos);

    const CommandRun listed = Zrvctl({"list"});
    EXPECT_NE(listed.output.find("!1"), std::string::npos) << listed.output; // Enter never up

    // Lookup by name minds letter case too, so "combo" does not find "Combo".
    EXPECT_EQ(Zrvctl({"show", "combo"}).status, 1);
    EXPECT_EQ(Zrvctl({"bogus"}).status, 1);
    EXPECT_EQ(Zrvctl({"--help"}).status, 0);
}

TEST_F(ZrvctlMacro, ListWithoutADatabaseWritesNothing) {
    const CommandRun listed = Zrvctl({"list"});
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_TRUE(DatabaseFile().empty());
}

} // namespace
