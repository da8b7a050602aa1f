// The language-id table and the language of the process locale.
#include "common/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace zrv {
namespace {

// Sets LC_ALL, LC_MESSAGES and LANG for one case and restores them afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < 3; ++i)
            Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(SystemLanguage, ProcessLocaleGivesTheShortId) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "0804"},
        {nullptr, nullptr, "zh_TW.UTF-8", "0404"},
        {nullptr, nullptr, "zh_HK.UTF-8", "0C04"},
        {nullptr, nullptr, "en_US.UTF-8", "0409"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "0407"},
        {nullptr, nullptr, "de_LU.UTF-8", "0407"}, // unknown territory: the language's row
        {nullptr, nullptr, "ja_JP", "0411"},
        {nullptr, nullptr, "pt_BR.UTF-8", "0416"},
        {"ko_KR.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", "0412"}, // LC_ALL first
        {"", "ru_RU.UTF-8", "zh_CN.UTF-8", "0419"},            // empty values are skipped
        {nullptr, nullptr, "C.UTF-8", "0409"},
        {nullptr, nullptr, "POSIX", "0409"},
        {nullptr, nullptr, "xx_YY", "0409"},
        {nullptr, nullptr, nullptr, "0409"},
    };
    for (const auto& c : cases) {
        LocaleEnvironment environment(c.all, c.messages, c.lang);
        EXPECT_EQ(SystemLanguageId(), c.expected) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(SystemLanguage, TableLookupsBothWays) {
    EXPECT_EQ(LocaleNameFromLanguageId("0804"), "zh_CN");
    EXPECT_EQ(LocaleNameFromLanguageId("0c04"), "zh_HK");
    EXPECT_EQ(LocaleNameFromLanguageId("040C"), "fr_FR");
    EXPECT_EQ(LocaleNameFromLanguageId("FFFF"), "");
    EXPECT_EQ(LocaleNameFromLanguageId("804"), "");
    EXPECT_EQ(LocaleNameFromLanguageId("08G4"), "");
    EXPECT_EQ(FormatLanguageId(0x0c04), "0C04");

    std::set<uint16_t> ids;
    for (const auto& entry : LanguageIdTable()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << FormatLanguageId(entry.id);
        EXPECT_EQ(LocaleNameFromLanguageId(FormatLanguageId(entry.id)), entry.posix);
    }
    EXPECT_GE(ids.size(), 40u);
    for (uint16_t required :
         {0x0409, 0x0804, 0x0404, 0x0411, 0x0412, 0x0407, 0x040C, 0x040A, 0x0410, 0x0416, 0x0419})
        EXPECT_TRUE(ids.count(required)) << FormatLanguageId(required);
}

} // namespace
} // namespace zrv
