// Which manual HELP opens.
#include "config_app/main_window/HelpDocument.h"
#include "common/TextFields.h"
#include "i18n/LanguageResource.h"

#include "../platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// With no entry for 0404 the English 0409 manual is taken. With only a Chinese manual, 0409 gets
// an empty value and not a manual in another language.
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

// The value is tried as a path below the program folder first. A web address names no file there
// and is used as it stands, and an empty value gives an empty URL, which means nothing to open.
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

// The manuals beside the programs name the window's texts as the window shows them in the
// manual's language, and every picture or page they refer to is there.
TEST(HelpDocument, ManualsNameTextsAsShownAndFilesThatExist) {
    const std::filesystem::path bin(ZRV_BIN_DIR);
    zrv::LanguageResource languages;
    ASSERT_TRUE(languages.LoadFromFile(bin / "ui.local"));
    // Takes bold text up to the next tag, so a bold text with another tag inside it is not
    // matched.
    static const std::regex bold("<b>([^<]*)</b>");
    // Group 1 is the path without its fragment: page.html#top gives page.html. A colon or a
    // leading # rules the match out, which leaves web addresses and jumps within the page
    // unchecked.
    static const std::regex reference(R"((?:src|href)="([^"#:]+)(?:#[^"]*)?")");
    for (const char* language : {"0409", "0804", "0404"}) {
        const std::filesystem::path manual = bin / "help" / language / "index.html";
        std::stringstream content;
        // A missing manual gives an empty text here, which the assertion below reports with the
        // manual's path.
        content << std::ifstream(manual).rdbuf();
        const std::string text = content.str();
        ASSERT_FALSE(text.empty()) << manual;
        ASSERT_TRUE(languages.SelectLanguage(zrv::FromUtf8(language)));
        for (std::sregex_iterator match(text.begin(), text.end(), bold), end; match != end;
             ++match) {
            const std::u16string named = zrv::FromUtf8((*match)[1].str());
            // A text already in the manual's language must come through translation unchanged. An
            // APPLY left in the 0804 manual would fail if the window shows it as 应用.
            EXPECT_EQ(languages.Translate(named), named)
                << language << ": \"" << (*match)[1] << "\" is shown translated in the window";
        }
        for (std::sregex_iterator match(text.begin(), text.end(), reference), end; match != end;
             ++match) {
            // References are relative to the manual's own folder, as a browser resolves them.
            EXPECT_TRUE(std::filesystem::exists(manual.parent_path() / (*match)[1].str()))
                << language << ": " << (*match)[1];
        }
    }
}

} // namespace
