// The shipped translations: every key text that the code passes to translate(),
// translateQ() or ShowConfirmBox() as a literal has a row, every row is translated, and the
// ui.local built from them carries English, Simplified and Traditional Chinese in this order.
#include "i18n/TranslationSource.h"

#include "common/TextFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace zrv {
namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TranslationSource ShippedSource() {
    TranslationSource source;
    std::string error;
    EXPECT_TRUE(ParseTranslationSource(ReadText(ZRV_TRANSLATION_SOURCE), source, error)) << error;
    return source;
}

struct KeyUse {
    std::string key;
    std::string where;
};

// The string literals among the arguments of the call whose '(' is at `open`:
// translateQ(on ? "ON" : "OFF") gives both texts. Character literals and escapes are skipped.
std::vector<std::string> LiteralsOfCall(const std::string& text, size_t open) {
    std::vector<std::string> literals;
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0)
                break;
        } else if (c == '"' || c == '\'') {
            std::string literal;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    ++i;
                literal += text[i];
            }
            if (c == '"')
                literals.push_back(literal);
        } else if (c == ';') {
            break; // not a call after all
        }
    }
    return literals;
}

// Every literal passed to translate() or translateQ() in the sources of the programs, and
// to ShowConfirmBox(), which translates its three texts itself.
std::vector<KeyUse> KeyTextsInCode() {
    static const std::regex call(R"(\b(?:translateQ?|ShowConfirmBox)\s*\()");
    std::vector<KeyUse> uses;
    for (const char* folder : {"src", "tools"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(ZRV_SOURCE_DIR) / folder)) {
            std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::string text = ReadText(entry.path());
            for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end;
                 ++match) {
                size_t open = static_cast<size_t>(match->position() + match->length() - 1);
                for (auto& literal : LiteralsOfCall(text, open))
                    uses.push_back({literal, entry.path().string()});
            }
        }
    }
    return uses;
}

TEST(ShippedTranslations, EveryKeyTextUsedInTheCodeHasARow) {
    TranslationSource source = ShippedSource();
    std::set<std::string> keys;
    for (const auto& row : source.rows)
        keys.insert(row.key);
    std::vector<KeyUse> uses = KeyTextsInCode();
    EXPECT_FALSE(uses.empty());
    for (const auto& use : uses) {
        if (!use.key.empty()) {
            EXPECT_TRUE(keys.count(use.key)) << "\"" << use.key << "\" used in " << use.where
                                             << " has no row in translations.tsv";
        }
    }
}

TEST(ShippedTranslations, EveryRowIsTranslatedIntoBothChineseLanguages) {
    TranslationSource source = ShippedSource();
    EXPECT_EQ(source.keyLanguage, "0409");
    ASSERT_EQ(source.languages, (std::vector<std::string>{"0804", "0404"}));
    EXPECT_GT(source.rows.size(), 200u);
    for (const auto& row : source.rows)
        for (const auto& translation : row.translations)
            EXPECT_FALSE(translation.empty()) << "line " << row.line << ": " << row.key;
}

TEST(ShippedTranslations, BuiltLanguageFileMatchesTheSource) {
    LanguageResource built;
    ASSERT_TRUE(built.LoadFromFile(std::filesystem::path(ZRV_BIN_DIR) / "ui.local"));
    ASSERT_EQ(built.LanguageCount(), 3u);
    EXPECT_EQ(built.LanguageName(0), u"0409");
    EXPECT_EQ(built.LanguageName(1), u"0804");
    EXPECT_EQ(built.LanguageName(2), u"0404");

    TranslationSource source = ShippedSource();
    LanguageResource expected;
    std::string error;
    ASSERT_TRUE(BuildLanguageResource(source, AllLanguages(source), expected, error));
    EXPECT_EQ(built.SaveToBytes(), expected.SaveToBytes());
}

} // namespace
} // namespace zrv
