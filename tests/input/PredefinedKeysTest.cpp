#include "input/PredefinedKeys.h"
#include "common/ProfileUID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

using namespace zrv;

namespace {

TCOMBOKEYINFO Marked() {
    TCOMBOKEYINFO record;
    std::memset(&record, 0xAB, sizeof record);
    return record;
}

bool IsMarked(const TCOMBOKEYINFO& record) {
    const TCOMBOKEYINFO marked = Marked();
    return std::memcmp(&record, &marked, sizeof record) == 0;
}

bool IsZero(const TCOMBOKEYINFO& record) {
    const TCOMBOKEYINFO zero{};
    return std::memcmp(&record, &zero, sizeof record) == 0;
}

} // namespace

TEST(PredefinedKeys, ComboGettersLeaveTheOutputAloneOutsideTheTable) {
    using Getter = void (*)(int, TCOMBOKEYINFO&);
    for (const Getter get : {GetComboKeyA, GetComboKeyB, GetComboKeyD}) {
        for (const int row : {50, 51, -1, 1000}) {
            auto record = Marked();
            get(row, record);
            EXPECT_TRUE(IsMarked(record)) << "row " << row;
        }
        auto record = Marked();
        get(49, record); // inside the table but never set
        EXPECT_TRUE(IsZero(record));
    }
    auto record = Marked();
    GetComboKeyA(8, record); // the row after "save"
    EXPECT_TRUE(IsZero(record));
}

TEST(PredefinedKeys, ConsumerGettersLeaveTheOutputAloneOutsideTheTable) {
    using Getter = void (*)(int, THID_CODE_INFO&);
    for (const Getter get : {GetConsumerMediaKey, GetConsumerBrowserKey}) {
        THID_CODE_INFO record{1, 2, 3};
        get(50, record);
        get(-1, record);
        EXPECT_EQ(record.nKeyValue1, 1);
        EXPECT_EQ(record.nKeyValue2, 2);
        EXPECT_EQ(record.nModifier, 3);
        get(49, record);
        EXPECT_EQ(record.nKeyValue1, 0);
    }
}

TEST(PredefinedKeys, CombinationRows) {
    TCOMBOKEYINFO record{};
    GetComboKeyA(1, record); // copy
    EXPECT_EQ(record.nModifier, 2);
    EXPECT_EQ(record.nKeyValue1, 'C');
    EXPECT_EQ(record.nKey1Extended, 0);
    EXPECT_EQ(record.nKeyValue2, 0);
    GetComboKeyB(1, record); // close window
    EXPECT_EQ(record.nModifier, 1);
    EXPECT_EQ(record.nKeyValue1, 0x73);
    GetComboKeyB(5, record); // lock
    EXPECT_EQ(record.nModifier, 8);
    EXPECT_EQ(record.nKeyValue1, 'L');
    GetComboKeyD(3, record); // previous tab
    EXPECT_EQ(record.nModifier, 6);
    EXPECT_EQ(record.nKeyValue1, 0x09);
    GetComboKeyD(1, record); // zoom in with the keypad plus
    EXPECT_EQ(record.nKeyValue1, 0x6B);
    const auto& media = ComboKeyTableC();
    EXPECT_EQ(media[0].nKeyValue1, 0xB3);
    EXPECT_EQ(media[7].nKeyValue1, 0xB5);
    EXPECT_EQ(media[7].nKey1Extended, 1);
    EXPECT_EQ(media[7].nModifier, 0);
    EXPECT_TRUE(IsZero(media[8]));
}

TEST(PredefinedKeys, HidRowsCarryTheUsagesOfTheirKeys) {
    const uint16_t mediaUsages[] = {0x00CD, 0x00B7, 0x00B6, 0x00B5, 0x00E9, 0x00EA, 0x00E2, 0x0183};
    const uint16_t browserUsages[] = {0x0223, 0x0224, 0x0225, 0x0226,
                                      0x0227, 0x0221, 0x022A, 0x018A};
    for (int row = 0; row < 8; ++row) {
        THID_CODE_INFO media{}, browser{};
        GetConsumerMediaKey(row, media);
        GetConsumerBrowserKey(row, browser);
        EXPECT_EQ(media.nKeyValue1, mediaUsages[row]) << "row " << row;
        EXPECT_EQ(browser.nKeyValue1, browserUsages[row]) << "row " << row;
        EXPECT_EQ(media.nModifier, 0);
        EXPECT_EQ(media.nKeyValue2, 0);
    }
    const uint16_t editingUsages[] = {0x1B, 0x06, 0x19, 0x04, 0x09, 0x11, 0x13, 0x16};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(HidCodeTable1()[row].nKeyValue1, editingUsages[row]) << "row " << row;
        EXPECT_EQ(HidCodeTable1()[row].nModifier, 1);
    }
    EXPECT_EQ(HidCodeTable2()[0].nKeyValue1, 0x2B); // Tab
    EXPECT_EQ(HidCodeTable2()[0].nModifier, 4);
    EXPECT_EQ(HidCodeTable2()[1].nKeyValue1, 0x3D); // F4
    EXPECT_EQ(HidCodeTable2()[5].nKeyValue1, 0x0F); // L
    EXPECT_EQ(HidCodeTable2()[5].nModifier, 8);
    EXPECT_EQ(HidCodeTable2()[6].nKeyValue1, 0);
}

TEST(PredefinedKeys, NotifyMasks) {
    EXPECT_EQ(GetNotifyMask(0), (std::array<uint8_t, 3>{0x01, 0x00, 0x00}));
    EXPECT_EQ(GetNotifyMask(9), (std::array<uint8_t, 3>{0x00, 0x02, 0x00}));
    EXPECT_EQ(GetNotifyMask(23), (std::array<uint8_t, 3>{0x00, 0x00, 0x80}));
    EXPECT_EQ(GetNotifyMask(24), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(GetNotifyMask(-1), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(NotifyMaskButton({0x00, 0x00, 0x80}), 23);
    EXPECT_EQ(NotifyMaskButton({0x03, 0x00, 0x00}), -1);
    EXPECT_EQ(NotifyMaskButton({0, 0, 0}), -1);
}

TEST(PredefinedKeys, CombinationModifiersBecomeHidModifiers) {
    const std::pair<uint16_t, uint8_t> cases[] = {
        {5, 6}, {2, 1}, {8, 8}, {1, 4}, {4, 2}, {15, 15}, {0xFFF0, 0}, {0x0012, 1},
    };
    for (const auto& [record, hid] : cases) {
        EXPECT_EQ(ComboModifierToHidModifier(record), hid) << "record bits " << record;
    }
}

TEST(ProfileUID, NowIsTheLocalDateSince1899) {
    TProfileUIDData uid{};
    NowAsProfileUID(uid);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days since 1899-12-30 of today's local date, computed from the calendar.
    std::tm midnight = local;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    const long long days = 25569 + (static_cast<long long>(timegm(&midnight)) / 86400);
    EXPECT_GE(uid.DataTime(), static_cast<double>(days) - 1.0);
    EXPECT_LT(uid.DataTime(), static_cast<double>(days) + 2.0);
    EXPECT_DOUBLE_EQ(LocalSecondsToDateTime(0), 25569.0);          // 1970-01-01 00:00
    EXPECT_DOUBLE_EQ(LocalSecondsToDateTime(43200), 25569.5);      // noon
    EXPECT_DOUBLE_EQ(LocalSecondsToDateTime(-25569.0 * 86400), 0); // 1899-12-30
}
