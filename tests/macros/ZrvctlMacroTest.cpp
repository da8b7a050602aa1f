// zrvctl macro in a temporary home: create, refuse duplicates, rename, show, delete, list.
#include "MacroTestSupport.h"
#include "macros/TuiMacroSetClass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    void SetUp() override {
        home = fs::temp_directory_path() / ("zrv-zrvctl-macro-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

    // Arguments are single-quoted; the tests pass no quotes inside them.
    CommandRun Zrvctl(const std::string& arguments) const {
        const std::string command = "env -u XDG_DOCUMENTS_DIR HOME='" + home.string() +
                                    "' XDG_CONFIG_HOME='" + (home / ".config").string() +
                                    "' '" ZRV_BIN_DIR "/zrvctl' macro " + arguments + " 2>&1";
        CommandRun run{-1, {}};
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        std::array<char, 4096> buffer{};
        size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            run.output.append(buffer.data(), got);
        }
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    // The one database file below the temporary home.
    std::string DatabaseFile() const {
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            if (entry.path().filename() == "MacroSet.MSDB") {
                return entry.path().string();
            }
        }
        return {};
    }

    fs::path home;
};

TEST_F(ZrvctlMacro, EditsTheUsersDatabase) {
    const CommandRun created = Zrvctl("new 'Fire burst'");
    ASSERT_EQ(created.status, 0) << created.output;
    const std::string file = DatabaseFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(fs::file_size(file), sizeof(TuiMacroSetDb));

    const CommandRun duplicate = Zrvctl("new 'Fire burst'");
    EXPECT_EQ(duplicate.status, 1);
    EXPECT_NE(duplicate.output.find("exists"), std::string::npos) << duplicate.output;
    EXPECT_EQ(Zrvctl("new 'fire burst'").status, 0); // letter case makes another name

    EXPECT_EQ(Zrvctl("rename Macro1 'fire burst'").status, 1);
    EXPECT_EQ(Zrvctl("rename Macro1 Opener").status, 0);
    EXPECT_EQ(Zrvctl("delete Macro2").status, 0);
    EXPECT_EQ(Zrvctl("delete Macro2").status, 1);

    const CommandRun listed = Zrvctl("list");
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("DefaultMacroSet"), std::string::npos);
    EXPECT_NE(listed.output.find("Opener"), std::string::npos);
    EXPECT_EQ(listed.output.find("Macro2"), std::string::npos);

    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(file);
    const TuiMacroClass& macros = database.CurrentMacroClass();
    ASSERT_EQ(macros.MacroListCount(), 3);
    EXPECT_EQ(macros.IndexOfMacroName(u"Opener"), 0);
    EXPECT_EQ(macros.IndexOfMacroName(u"Fire burst"), 1);
    EXPECT_EQ(macros.IndexOfMacroName(u"fire burst"), 2);
}

TEST_F(ZrvctlMacro, LongNamesAreCutTo50Characters) {
    const std::string sixty(60, 'x');
    ASSERT_EQ(Zrvctl("new " + sixty).status, 0);
    EXPECT_EQ(Zrvctl("new " + std::string(55, 'x')).status, 1); // the same 50 characters
    TuiMacroSetClass database;
    database.OpenDefaultMacroSet(DatabaseFile());
    EXPECT_EQ(database.CurrentMacroClass().IndexOfMacroName(std::u16string(50, u'x')), 2);
}

TEST_F(ZrvctlMacro, ShowListsActionsWithKeyNamesAndDelays) {
    ASSERT_EQ(Zrvctl("new Combo").status, 0);
    const std::string file = DatabaseFile();
    {
        TuiMacroSetClass database;
        database.OpenDefaultMacroSet(file);
        TuiMacroClass& macros = database.CurrentMacroClass();
        macros.SetMacroListIndex(macros.IndexOfMacroName(u"Combo"));
        TuiActionsClass& editor = *macros.CurrentMacroAction();
        for (const TMACROKEY& action :
             {KeyDown(0x41), Delay(250), KeyUp(0x41), MouseDown(1), KeyDown(0x0D, 1)}) {
            editor.InsertActionAfter(action, editor.GetCount());
        }
        editor.CheckErrors();
        database.SaveBackCurrentMacroClassDataToCurrentMacroList();
        database.SaveMacroSetDB();
    }
    const CommandRun shown = Zrvctl("show Combo");
    ASSERT_EQ(shown.status, 0) << shown.output;
    EXPECT_NE(shown.output.find("5 actions, total delay 250 ms"), std::string::npos)
        << shown.output;
    EXPECT_NE(shown.output.find("250 ms"), std::string::npos);
    EXPECT_NE(shown.output.find("Mouse Left Click"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("down"), std::string::npos);

    const CommandRun listed = Zrvctl("list");
    EXPECT_NE(listed.output.find("!1"), std::string::npos) << listed.output; // Enter never up

    EXPECT_EQ(Zrvctl("show combo").status, 1);
    EXPECT_EQ(Zrvctl("bogus").status, 1);
    EXPECT_EQ(Zrvctl("--help").status, 0);
}

TEST_F(ZrvctlMacro, ListWithoutADatabaseWritesNothing) {
    const CommandRun listed = Zrvctl("list");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_TRUE(DatabaseFile().empty());
}

} // namespace
