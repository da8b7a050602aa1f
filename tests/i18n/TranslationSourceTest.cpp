// The readable translation source and the resource built from it.
#include "i18n/TranslationSource.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

// The text mixes the line forms the parser has to accept: a comment ahead of the header, a header
// ending in CRLF, a blank line and a last row without a newline. Two rows remain.
TEST(TranslationSource, BuildsKeyTextsAndOneTablePerColumn) {
    const char* text = "# comment\n"
                       "0409\t0804\t0404\r\n"
                       "\n"
                       "APPLY\t应用\t套用\n"
                       "EXIT\t退出\t結束";
    TranslationSource source;
    std::string error;
    ASSERT_TRUE(ParseTranslationSource(text, source, error)) << error;
    EXPECT_EQ(source.languages, (std::vector<std::string>{"0804", "0404"}));
    ASSERT_EQ(source.rows.size(), 2u);

    LanguageResource resource;
    ASSERT_TRUE(BuildLanguageResource(source, AllLanguages(source), resource, error));
    EXPECT_EQ(resource.KeyTexts(), (std::vector<std::u16string>{u"APPLY", u"EXIT"}));
    // The key language comes first, so index 0 is 0409, whose table maps each key text to itself;
    // 0404 follows the 0804 column at index 2.
    EXPECT_EQ(resource.LanguageName(0), u"0409");
    EXPECT_EQ(resource.LanguageName(2), u"0404");
    EXPECT_EQ(resource.Table(u"0409")->at(u"EXIT"), u"EXIT");
    EXPECT_EQ(resource.Table(u"0404")->at(u"EXIT"), u"結束");

    // A chosen set of columns under other names, in the chosen order.
    ASSERT_TRUE(BuildLanguageResource(source, {{"0804", "CH"}, {"0409", "US"}}, resource, error));
    // The same resource object is filled again; a count of 2 shows that the three languages of the
    // first build are replaced, not extended.
    ASSERT_EQ(resource.LanguageCount(), 2u);
    EXPECT_EQ(resource.LanguageName(0), u"CH");
    EXPECT_EQ(resource.Table(u"CH")->at(u"APPLY"), u"应用");
    EXPECT_EQ(resource.Table(u"US")->at(u"APPLY"), u"APPLY");
    EXPECT_FALSE(BuildLanguageResource(source, {{"0411", "JP"}}, resource, error));
}

TEST(TranslationSource, MalformedSourcesNameTheLine) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"", "header"},
        {"0409\t0804\nA\t甲\t乙\n", "line 2"},
        {"0409\t0804\nA\n", "line 2"},
        {"0409\t0804\n\t甲\n", "line 2"},
        {"0409\t0804\nA=B\t甲\n", "line 2"},
        {"0409\t0804\nA\t甲\n#\nA\t乙\n", "line 4"},
    };
    for (const auto& c : cases) {
        TranslationSource source;
        std::string error;
        EXPECT_FALSE(ParseTranslationSource(c.text, source, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

} // namespace
} // namespace zrv
