// The language resource: its stream layout, the translation rules and damaged streams.
#include "i18n/LanguageResource.h"
#include "i18n/Translate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace zrv {
namespace {

// A stream built by hand, byte by byte, as the layout prescribes.
class StreamBuilder {
public:
    StreamBuilder& Count(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<uint8_t>(value >> shift));
        return *this;
    }
    StreamBuilder& Text(std::u16string_view text) {
        Count(static_cast<uint32_t>(text.size()));
        for (char16_t unit : text) {
            bytes_.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes_.push_back(static_cast<uint8_t>(unit >> 8));
        }
        return *this;
    }
    StreamBuilder& Raw(std::initializer_list<uint8_t> raw) {
        bytes_.insert(bytes_.end(), raw);
        return *this;
    }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> TwoLanguageStream() {
    return StreamBuilder()
        .Text(u"APPLY\r\nCONFIG\r\nEXIT")
        .Count(2)
        .Text(u"0804")
        .Text(u"0404")
        .Text(u"APPLY=应用\r\nCONFIG=配置\r\nEXIT=退出")
        .Text(u"APPLY=套用\r\nCONFIG=設定\r\nEXIT=結束")
        .Bytes();
}

TEST(LanguageStream, EmptyResourceIsEightZeroBytes) {
    LanguageResource resource;
    EXPECT_EQ(resource.SaveToBytes(), std::vector<uint8_t>(8, 0));
    ASSERT_TRUE(resource.LoadFromBytes(std::vector<uint8_t>(8, 0)));
    EXPECT_TRUE(resource.KeyTexts().empty());
    EXPECT_EQ(resource.LanguageCount(), 0u);
}

TEST(LanguageStream, TwoLanguagesRoundTripByteForByte) {
    std::vector<uint8_t> stream = TwoLanguageStream();
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes(stream));
    EXPECT_EQ(resource.KeyTexts(), (std::vector<std::u16string>{u"APPLY", u"CONFIG", u"EXIT"}));
    EXPECT_EQ(resource.LanguageName(0), u"0804");
    EXPECT_EQ(resource.LanguageName(1), u"0404");
    EXPECT_EQ(resource.Table(u"0404")->at(u"CONFIG"), u"設定");
    EXPECT_EQ(resource.SaveToBytes(), stream);
}

TEST(LanguageStream, BuiltResourceSavesSortedTablesInLanguageOrder) {
    LanguageResource resource;
    for (auto key : {u"APPLY", u"CONFIG", u"EXIT"})
        resource.AddKeyText(key);
    // Added out of order: the table keeps its lines sorted.
    resource.SetTranslation(u"0804", u"EXIT", u"退出");
    resource.SetTranslation(u"0804", u"APPLY", u"应用");
    resource.SetTranslation(u"0804", u"CONFIG", u"配置");
    resource.SetTranslation(u"0404", u"CONFIG", u"設定");
    resource.SetTranslation(u"0404", u"APPLY", u"套用");
    resource.SetTranslation(u"0404", u"EXIT", u"結束");
    EXPECT_EQ(resource.SaveToBytes(), TwoLanguageStream());
}

TEST(LanguageStream, TablesAreCaseSensitive) {
    LanguageResource resource;
    resource.SetTranslation(u"0804", u"Save", u"保存");
    resource.SetTranslation(u"0804", u"SAVE", u"存储");
    ASSERT_TRUE(resource.SelectLanguage(u"0804"));
    EXPECT_EQ(resource.Translate(u"Save"), u"保存");
    EXPECT_EQ(resource.Translate(u"SAVE"), u"存储");
    EXPECT_EQ(resource.Translate(u"save"), u"save");
    // Upper case sorts before lower case.
    EXPECT_EQ(resource.Table(u"0804")->begin()->first, u"SAVE");
}

TEST(LanguageStream, FileRoundTripAndLineBreakForms) {
    // A final line break adds no key text; LF alone also separates lines.
    std::vector<uint8_t> stream =
        StreamBuilder().Text(u"A\nB\r\n").Count(1).Text(u"0804").Text(u"A=甲\r\n").Bytes();
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes(stream));
    EXPECT_EQ(resource.KeyTexts(), (std::vector<std::u16string>{u"A", u"B"}));

    auto path = std::filesystem::temp_directory_path() /
                ("zrv-ui-local-" + std::to_string(getpid()) + ".local");
    ASSERT_TRUE(resource.SaveToFile(path));
    LanguageResource reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path));
    EXPECT_EQ(reloaded.SaveToBytes(), resource.SaveToBytes());
    std::filesystem::remove(path);
}

struct DamagedStream {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Names the case in test listings instead of dumping the object's bytes.
void PrintTo(const DamagedStream& stream, std::ostream* out) {
    *out << stream.name << " (" << stream.bytes.size() << " bytes)";
}

class DamagedStreams : public testing::TestWithParam<DamagedStream> {};

TEST_P(DamagedStreams, AreRejectedWholeAndChangeNothing) {
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes(TwoLanguageStream()));
    ASSERT_TRUE(resource.SelectLanguage(u"0804"));
    std::string error;
    EXPECT_FALSE(resource.LoadFromBytes(GetParam().bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(resource.SaveToBytes(), TwoLanguageStream());
    EXPECT_EQ(resource.Translate(u"APPLY"), u"应用");
}

std::vector<uint8_t> Truncated(size_t drop) {
    std::vector<uint8_t> bytes = TwoLanguageStream();
    bytes.resize(bytes.size() - drop);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    LanguageStream, DamagedStreams,
    testing::Values(
        DamagedStream{"Empty", {}}, DamagedStream{"ShortKeyCount", {0, 0, 0}},
        DamagedStream{"KeyTextsPastTheEnd", StreamBuilder().Count(5).Raw({'A', 0}).Bytes()},
        DamagedStream{"HugeKeyCount", StreamBuilder().Count(0xFFFFFFFF).Count(0).Bytes()},
        DamagedStream{"MissingLanguageCount", StreamBuilder().Text(u"A").Bytes()},
        DamagedStream{"HugeLanguageCount", StreamBuilder().Text(u"A").Count(0x40000000).Bytes()},
        DamagedStream{"LanguageCountBeyondBytes",
                      StreamBuilder().Text(u"A").Count(2).Text(u"0804").Text(u"A=甲").Bytes()},
        DamagedStream{"TruncatedLastTable", Truncated(1)},
        DamagedStream{"TruncatedMidTable", Truncated(30)},
        DamagedStream{"TrailingBytes", StreamBuilder().Count(0).Count(0).Raw({1}).Bytes()}),
    [](const testing::TestParamInfo<DamagedStream>& info) { return info.param.name; });

TEST(LanguageStream, UnreadableFileIsRejected) {
    LanguageResource resource;
    std::string error;
    EXPECT_FALSE(resource.LoadFromFile("/nonexistent/ui.local", &error));
    EXPECT_FALSE(error.empty());
}

TEST(Translate, RulesOfTheResource) {
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes(TwoLanguageStream()));
    resource.SetTranslation(u"0804", u"EMPTY", u"");
    // No current language: the text itself.
    EXPECT_EQ(resource.Translate(u"CONFIG"), u"CONFIG");
    EXPECT_EQ(resource.Translate(u""), u"");

    ASSERT_TRUE(resource.SelectLanguage(u"0804"));
    EXPECT_EQ(resource.Translate(u"CONFIG"), u"配置");
    EXPECT_EQ(resource.Translate(u"NOT LISTED"), u"NOT LISTED");
    EXPECT_EQ(resource.Translate(u"EMPTY"), u"EMPTY");
    EXPECT_EQ(resource.Translate(u""), u"");

    // A name that is not in the list keeps the current translation.
    EXPECT_FALSE(resource.SelectLanguage(u"0411"));
    EXPECT_EQ(resource.CurrentLanguage(), u"0804");
    EXPECT_EQ(resource.Translate(u"CONFIG"), u"配置");

    // "en" selects the key texts.
    ASSERT_TRUE(resource.SelectLanguage(u"en"));
    EXPECT_EQ(resource.Translate(u"CONFIG"), u"CONFIG");
}

TEST(Translate, ProcessWideTranslationFollowsThePublishedLanguage) {
    LanguageResource resource;
    ASSERT_TRUE(resource.LoadFromBytes(TwoLanguageStream()));
    SetActiveTranslation(nullptr);
    EXPECT_EQ(translate("CONFIG"), "CONFIG");

    resource.SelectLanguage(u"0404");
    SetActiveTranslation(resource);
    EXPECT_EQ(translate("CONFIG"), "設定");
    EXPECT_EQ(translate(std::u16string_view(u"EXIT")), u"結束");
    EXPECT_EQ(translate("OTHER"), "OTHER");
    EXPECT_EQ(translate(""), "");

    resource.SelectLanguage(u"en");
    SetActiveTranslation(resource);
    EXPECT_EQ(translate("CONFIG"), "CONFIG");
}

TEST(LanguageResourceEditing, LanguagesAndKeyTexts) {
    LanguageResource resource;
    EXPECT_TRUE(resource.AddKeyText(u"A"));
    EXPECT_FALSE(resource.AddKeyText(u"A"));
    EXPECT_FALSE(resource.AddKeyText(u""));
    EXPECT_EQ(resource.AddLanguage(u"0804"), 0);
    EXPECT_EQ(resource.AddLanguage(u"0404"), 1);
    EXPECT_EQ(resource.AddLanguage(u"0804"), 0);
    EXPECT_EQ(resource.IndexOfLanguage(u"0404"), 1);
    EXPECT_EQ(resource.IndexOfLanguage(u"0411"), -1);
    EXPECT_EQ(resource.LanguageName(-1), u"");
    EXPECT_EQ(resource.LanguageName(2), u"");
    resource.SelectLanguage(u"0804");
    EXPECT_TRUE(resource.DeleteLanguage(u"0804"));
    EXPECT_FALSE(resource.DeleteLanguage(u"0804"));
    EXPECT_EQ(resource.CurrentTable(), nullptr);
    EXPECT_EQ(resource.LanguageName(0), u"0404");
}

} // namespace
} // namespace zrv
