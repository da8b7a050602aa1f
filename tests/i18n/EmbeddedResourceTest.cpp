// A language resource embedded at build time from the shipped translations.
#include "i18n/LanguageResource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

extern const std::uint8_t kEmbeddedTestLanguages[];
extern const std::size_t kEmbeddedTestLanguages_size;

namespace zrv {
namespace {

TEST(EmbeddedLanguageResource, CarriesTheChosenLanguagesUnderTheirNames) {
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes({kEmbeddedTestLanguages, kEmbeddedTestLanguages_size}));
    ASSERT_EQ(resource.LanguageCount(), 2u);
    EXPECT_EQ(resource.LanguageName(0), u"CH");
    EXPECT_EQ(resource.LanguageName(1), u"US");
    ASSERT_TRUE(resource.SelectLanguage(u"CH"));
    EXPECT_EQ(resource.Translate(u"GAMING MOUSE DRIVER"), u"游戏鼠标驱动");
    ASSERT_TRUE(resource.SelectLanguage(u"US"));
    EXPECT_EQ(resource.Translate(u"EXIT"), u"EXIT");
}

} // namespace
} // namespace zrv
