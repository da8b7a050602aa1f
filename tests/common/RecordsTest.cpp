#include "common/FunctionTable.h"
#include "common/ProfileRecords.h"
#include "common/TextFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace zrv;

TEST(Records, ProfileRoundTripKeepsEveryByte) {
    // Fill the raw bytes with noise, pad and reserved bytes included, and copy them through
    // the record: nothing may be normalised on the way.
    std::vector<uint8_t> bytes(sizeof(TMouseProfileInfo));
    std::mt19937 noise(7);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(noise());
    }
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memcpy(profile.get(), bytes.data(), bytes.size());
    std::vector<uint8_t> back(sizeof(TMouseProfileInfo));
    std::memcpy(back.data(), profile.get(), back.size());
    EXPECT_EQ(bytes, back);
}

TEST(Records, FieldsLandAtTheirStoredOffsets) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(profile.get(), 0, sizeof(TMouseProfileInfo));
    profile->ProfileHeader.FFileVersion = ProfileFileVersion;
    profile->ConfigInfo.ReportRate = 1000;
    profile->ConfigInfo.ButtonFuncInfo[3].FunctionCode = FunctionCodeForward;
    const auto* raw = reinterpret_cast<const uint8_t*>(profile.get());
    EXPECT_EQ(raw[0] | raw[1] << 8, 259);
    EXPECT_EQ(raw[872 + 93948] | raw[872 + 93949] << 8, 1000);
    EXPECT_EQ(raw[872 + 3 * 4084 + 4072], 5);
}

TEST(TextFields, FixedTextStopsAtNulOrCapacity) {
    TMACROKEYINFO macro{};
    const std::u16string fifty(MacroNameLength, u'x');
    WriteFixedText(macro.szMacroName, fifty);
    EXPECT_EQ(ReadFixedText(macro.szMacroName), fifty);
    EXPECT_EQ(macro.Version, 0u); // the name never spills past its field

    WriteFixedText(macro.szMacroName, u"Macro1");
    EXPECT_EQ(ReadFixedText(macro.szMacroName), u"Macro1");
    EXPECT_EQ(macro.szMacroName[6], u'\0');
    EXPECT_EQ(macro.szMacroName[49], u'\0'); // no stale tail from the longer name

    const std::u16string tooLong(60, u'y');
    WriteFixedText(macro.szMacroName, tooLong);
    EXPECT_EQ(ReadFixedText(macro.szMacroName).size(), 50u);
}

TEST(TextFields, Utf8RoundTripAndBadInput) {
    const std::string mixed = "Profil \xE9\x85\x8D\xE7\xBD\xAE \xF0\x9F\x96\xB1";
    EXPECT_EQ(ToUtf8(FromUtf8(mixed)), mixed);
    EXPECT_EQ(FromUtf8("\xE9\x85"), u"\uFFFD\uFFFD"); // truncated sequence
    EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD");       // overlong form
    const char16_t lone[] = {0xD800, u'a', 0};
    EXPECT_EQ(ToUtf8(lone), "\xEF\xBF\xBD"
                            "a");
}

TEST(FunctionTable, RowsAndCodesOfTheStoredTable) {
    struct Case {
        int menuId;
        int row;
        int code;
    };
    const Case cases[] = {
        {1, 0, 1},     {4, 3, 5},      {5, 4, 4},      {801, 7, 15},   {906, 20, 15},
        {907, 21, 14}, {914, 28, 14},  {1007, 35, 14}, {1008, 36, 14}, {11, 37, 17},
        {14, 43, 13},  {1502, 46, 24}, {17, 48, 14},   {1009, 49, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuId);
        ASSERT_EQ(FunctionRowOfMenuID(c.menuId), c.row);
        EXPECT_EQ(FunctionTable()[c.row].FunctionCode, c.code);
    }
    EXPECT_EQ(FunctionRowOfMenuID(999), -1);
    EXPECT_EQ(FunctionTable().size(), 50u);
}
