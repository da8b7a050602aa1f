// The decoders are the exact inverse of the encoders: bytes an encoder produced decode to a
// record that encodes to the same bytes, for every function class, DPI table and LED block.
#include "device/ProfileDecoder.h"
#include "device/ProfileEncoder.h"
#include "input/PredefinedKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zrv;

namespace {

// The first byte is the function code and the other three are its data. The name also becomes the
// test's name, so names must stay distinct after the replacement of characters below.
struct EntryCase {
    const char* name;
    std::array<uint8_t, 4> bytes;
};

// One entry of each function class and code the encoder knows, with data in every byte.
const EntryCase EntryCases[] = {
    {"left click", {1, 0, 0, 0}},
    {"right click", {2, 0, 0, 0}},
    {"middle", {3, 0, 0, 0}},
    {"backward", {4, 0, 0, 0}},
    {"forward", {5, 0, 0, 0}},
    {"dpi switch", {8, 0, 0, 0}},
    {"dpi down", {9, 0, 0, 0}},
    {"dpi up", {10, 0, 0, 0}},
    {"value 11", {11, 7, 0, 0}},
    {"value 12", {12, 255, 0, 0}},
    {"profile switch", {13, 0, 0, 0}},
    {"consumer play", {14, 0, 0xCD, 0x00}},
    {"consumer mail", {14, 0, 0x8A, 0x01}},
    {"consumer other", {14, 0, 0x34, 0x12}},
    {"disable", {14, 0, 0, 0}},
    {"combo ctrl+x", {15, 1, 0x1B, 0}},
    {"combo all modifiers two keys", {15, 15, 0x04, 0x05}},
    {"single key a", {16, 0, 0x04, 0}},
    {"single key keypad enter", {16, 0, 0x58, 0}},
    {"macro", {17, 3, 9, 0}},
    {"macro repeat", {17, 0x80 | 5, 12, 0}},
    {"fire", {18, 3, 0x34, 0x12}},
    {"notify", {19, 0x10, 0, 0}},
    {"light switch", {22, 0, 0, 0}},
    {"rate up", {23, 0, 0, 0}},
    {"rate down", {24, 0, 0, 0}},
    {"unknown code", {7, 0, 0, 0}},
    {"zero", {0, 0, 0, 0}},
};

class DecodeEntry : public ::testing::TestWithParam<EntryCase> {};

// Compares bytes rather than records: whatever the encoder reads from the entry, the decoder must
// have filled in. Both calls get the same button index, 4. The class is checked apart, because
// equal bytes do not prove that the decoder set it.
TEST_P(DecodeEntry, EncodesBackToTheSameBytes) {
    TBUTTONFUNCINFO entry;
    DecodeButtonEntry(GetParam().bytes, 4, entry);
    EXPECT_EQ(EncodeButtonEntry(entry, 4), GetParam().bytes);
    EXPECT_EQ(entry.FunctionClass, FunctionClassOfCode(entry.FunctionCode));
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DecodeEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto& info) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names, so "combo ctrl+x" becomes "combo_ctrl_x". The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Four bytes hold no menu ID or row, so the decoder has to find them from the data. For a macro
// the ID is 1102 plus the macro index: index 2 gives 1104. The length byte 9 decodes to two
// actions.
TEST(ProfileDecoder, PredefinedDataNamesItsRow) {
    TBUTTONFUNCINFO entry;
    DecodeButtonEntry({15, 1, 0x1B, 0}, 0, entry); // Ctrl+X: CUT
    EXPECT_EQ(entry.FunctionRowIndex, 7);
    EXPECT_EQ(entry.MenuItemID, 801);
    DecodeButtonEntry({14, 0, 0, 0}, 0, entry);
    EXPECT_EQ(entry.MenuItemID, 17); // DISABLE
    DecodeButtonEntry({17, 2, 9, 0}, 0, entry);
    EXPECT_EQ(entry.MenuItemID, 1104);
    EXPECT_EQ(entry.MacroKeyInfo.MacroListCount, 2);
}

// Each of these has a known code with data that does not belong to it. Accepting {1, 5, 0, 0} as a
// click would drop the 5, and the entry would then encode to different bytes, so the decoder
// throws instead.
TEST(ProfileDecoder, RefusesBytesNoEncoderWrites) {
    TBUTTONFUNCINFO entry;
    EXPECT_THROW(DecodeButtonEntry({1, 5, 0, 0}, 0, entry), DecoderError);     // data on a click
    EXPECT_THROW(DecodeButtonEntry({17, 0, 4, 0}, 0, entry), DecoderError);    // length 4
    EXPECT_THROW(DecodeButtonEntry({16, 0, 0xF0, 0}, 0, entry), DecoderError); // no such key
    EXPECT_THROW(DecodeReportRateCode(3), DecoderError);
}

TEST(ProfileDecoder, DpiTablesAndLedBlocks) {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    // The columns are X, Y and Enabled. The rows cover unequal axes, the ends of the range, an
    // all-zero level and an Enabled value that is neither 0 nor 1.
    const uint16_t values[][3] = {
        {50, 16400, 1}, {1000, 2000, 1}, {65500, 50, 0}, {0, 0, 0}, {800, 800, 7}};
    for (int current = 0; current < 5; ++current) {
        // The level count follows the current index, so the current level is the last one counted:
        // index 0 of 1 up to index 4 of 5.
        profile->ConfigInfo.CPILevel = static_cast<uint16_t>(current + 1);
        profile->ConfigInfo.CurrentCPIIndex = current;
        for (int level = 0; level < 5; ++level) {
            // Rotating the table puts each row at each level once over the five passes. With
            // current 2 and level 4 the row is (4 + 2) % 5 = 1, which is 1000 by 2000.
            const auto& v = values[(level + current) % 5];
            profile->ConfigInfo.CPIState[level] = {v[0], v[1], v[2], 0, 0};
        }
        const TDpiTableBytes table = EncodeDpiTable(*profile);
        auto decoded = std::make_unique<TMouseProfileInfo>();
        std::memset(static_cast<void*>(decoded.get()), 0, sizeof *decoded);
        DecodeDpiTable(table, decoded->ConfigInfo);
        EXPECT_EQ(EncodeDpiTable(*decoded), table);
        // Equal tables would also result if the encoder ignored a value altogether, so one X is
        // compared as a field too.
        EXPECT_EQ(decoded->ConfigInfo.CPIState[2].X, profile->ConfigInfo.CPIState[2].X);
    }
    for (const TLEDCONFIG led :
         {TLEDCONFIG{255, 0, 16, 1, 0, 0, 2, 1, 1, 1}, TLEDCONFIG{1, 2, 3, 3, 6, 9, 32, 0, 0, 0},
          TLEDCONFIG{0, 0, 0, 200, 2, 0, 1, 5, 0, 1}}) {
        const auto block = EncodeLedBlock(led);
        const TLEDCONFIG back = DecodeLedBlock(block);
        // The whole record is compared, so DecodeLedBlock has to restore each field, including the
        // odd values such as mode 200, not just those that show in the block.
        EXPECT_EQ(std::memcmp(&back, &led, sizeof led), 0);
        EXPECT_EQ(EncodeLedBlock(back), block);
    }
}

TEST(ProfileDecoder, MacroSlotsAndActions) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    std::memset(static_cast<void*>(list.get()), 0, sizeof *list);
    list->nMacroInfoCount = 2;
    TMACROKEYINFO& keys = list->MacroInfos[0];
    keys.MacroListCount = 6;
    keys.MacroList[0] = {MACRO_ACTION_KEY, 1, {65}, {0}};
    // Both value bytes of the delay are non-zero, so losing either one changes the encoded slot.
    keys.MacroList[1] = {MACRO_ACTION_DELAY, 0, {0x34}, {0x12}};
    keys.MacroList[2] = {MACRO_ACTION_KEY, 0, {65}, {0}};
    keys.MacroList[3] = {MACRO_ACTION_MOUSE, 1, {2}, {0}};
    keys.MacroList[4] = {MACRO_ACTION_MEDIA, 0, {0xCD}, {0}};
    // The last value, 1, is what tells keypad Enter from the main Enter key, which shares the code
    // 0x0D.
    keys.MacroList[5] = {MACRO_ACTION_KEY, 1, {0x0D}, {1}}; // keypad Enter
    keys.nLoopCount = 9;
    TMACROKEYINFO& held = list->MacroInfos[1];
    held.MacroListCount = 1;
    held.MacroList[0] = {MACRO_ACTION_DELAY, 0, {5}, {0}};
    held.nLoopRunWhenPressed = 1;
    const auto image = std::make_unique<TMacroSlotImage>(EncodeMacroSlots(*list));
    for (int slot = 0; slot < 2; ++slot) {
        TMACROKEYINFO decoded{};
        // The flag is copied from the source before decoding, so this test does not show that the
        // slot bytes carry it. A macro stored without it must get it from elsewhere.
        decoded.nLoopRunWhenPressed = list->MacroInfos[slot].nLoopRunWhenPressed;
        const auto count = static_cast<size_t>(image->ByteCounts[slot]);
        DecodeMacroSlot(std::span<const uint8_t>(image->SlotBuffers[slot], count), decoded);
        auto again = std::make_unique<TMACROKEYINFOLIST>();
        std::memset(static_cast<void*>(again.get()), 0, sizeof *again);
        // The decoded macro goes into slot 0 of a fresh list, whichever slot it came from. The
        // comparison below therefore also requires that a slot's bytes do not depend on its
        // position.
        again->nMacroInfoCount = 1;
        again->MacroInfos[0] = decoded;
        const auto reencoded = std::make_unique<TMacroSlotImage>(EncodeMacroSlots(*again));
        // This has to hold before the memcmp, which reads count bytes from both buffers. A
        // differing length would make that comparison meaningless, so the test stops here.
        ASSERT_EQ(reencoded->ByteCounts[0], image->ByteCounts[slot]);
        EXPECT_EQ(std::memcmp(reencoded->SlotBuffers[0], image->SlotBuffers[slot], count), 0);
    }
}

} // namespace
