// Which manual HELP opens.
#include "config_app/main_window/HelpDocument.h"

#include "../platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(HelpDocument, TakesTheLanguageThenEnglishThenNothing) {
    const std::vector<std::pair<std::string, std::string>> all{{"0409", "help/0409/index.html"},
                                                               {"0804", "help/0804/index.html"}};
    const std::vector<std::pair<std::string, std::string>> englishOnly{
        {"0409", "help/0409/index.html"}};
    const std::vector<std::pair<std::string, std::string>> chineseOnly{
        {"0804", "help/0804/index.html"}};
    struct Case {
        const std::vector<std::pair<std::string, std::string>>* files;
        const char* language;
        const char* expected;
    };
    for (const Case& c :
         {Case{&all, "0804", "help/0804/index.html"}, Case{&all, "0404", "help/0409/index.html"},
          Case{&englishOnly, "0804", "help/0409/index.html"}, Case{&chineseOnly, "0409", ""}}) {
        EXPECT_EQ(zrv::HelpFileValue(*c.files, c.language), c.expected) << c.language;
    }
}

TEST(HelpDocument, AFileBelowTheProgramFolderElseTheValueItself) {
    zrv::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "help");
    std::ofstream(folder.path() / "help" / "index.html") << "<html></html>";
    const QString programFolder = QString::fromStdString(folder.path().string());

    EXPECT_EQ(zrv::HelpTarget(programFolder, "help/index.html"),
              QUrl::fromLocalFile(programFolder + "/help/index.html"));
    EXPECT_EQ(zrv::HelpTarget(programFolder, "https://example.org/manual"),
              QUrl("https://example.org/manual"));
    EXPECT_TRUE(zrv::HelpTarget(programFolder, "").isEmpty());
}

} // namespace
