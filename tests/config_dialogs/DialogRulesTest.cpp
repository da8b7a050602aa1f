// The small dialogs' value rules without a window: opening texts, the fire boxes' values and
// the cut of a new macro's name.
#include "config_app/dialogs/DialogValueRules.h"

#include <gtest/gtest.h>

namespace zrv {
namespace {

// One row: five fields copied into TCOMBOKEYINFO, then the text expected for them. Both extended
// fields are 0 in all rows below.
struct ComboCase {
    uint16_t modifier;
    uint16_t key1, key1Extended, key2, key2Extended;
    const char* text;
};

TEST(DialogRules, ComboOpeningTextUsesTheKeyTableModifierSpelling) {
    // The modifier is a bit mask: 2 gives Ctrl, 3 gives Alt and Ctrl, 15 gives all four names. In
    // the third row key 1 reads "+=" and key 2 reads "+", each after a separator, which makes
    // "Ctrl++=++".
    const ComboCase cases[] = {
        {3, 0x43, 0, 0, 0, "Alt+Ctrl+C"},
        {15, 0x41, 0, 0, 0, "Alt+Ctrl+Shift+WIN+A"},
        {2, 0xBB, 0, 0x6B, 0, "Ctrl++=++"},
        {4, 0, 0, 0x09, 0, "+TAB"}, // no key 1: the modifiers are not shown either
        {0, 0, 0, 0, 0, ""},
    };
    for (const ComboCase& c : cases) {
        TCOMBOKEYINFO info{};
        info.nModifier = c.modifier;
        info.nKeyValue1 = c.key1;
        info.nKey1Extended = c.key1Extended;
        info.nKeyValue2 = c.key2;
        info.nKey2Extended = c.key2Extended;
        EXPECT_EQ(ComboOpeningText(info), c.text) << c.text;
    }
}

TEST(DialogRules, SingleKeyOpeningTextIsTheKeyName) {
    const struct {
        uint16_t key, extended;
        const char* text;
    } cases[] = {{0xA3, 1, "R CTRL"}, {0x0D, 1, "ENTER"}, {0x41, 0, "A"}, {0, 0, ""}};
    for (const auto& c : cases) {
        TSINGLEKEYINFO info{};
        info.nKeyValue1 = c.key;
        info.nKey1Extended = c.extended;
        EXPECT_EQ(SingleKeyOpeningText(info), c.text) << c.text;
    }
}

TEST(DialogRules, FireBoxesShowTheDefaultsOrTheRecordWithinTheirRange) {
    // Zero loops selects the defaults 2 and 60 whatever the delay says, as the row {0, 200} shows.
    // Otherwise both values are held to 1..255: 300 becomes 255, and a delay of 0 becomes 1.
    const struct {
        uint16_t loops, delay;
        int fire, shownDelay;
    } cases[] = {
        {0, 0, 2, 60},        {0, 200, 2, 60}, {5, 30, 5, 30},
        {300, 300, 255, 255}, {1, 0, 1, 1},    {255, 255, 255, 255},
    };
    for (const auto& c : cases) {
        const TFireValues values = FireOpeningValues(TFIREKEYINFO{c.loops, c.delay});
        EXPECT_EQ(values.fire, c.fire) << c.loops;
        EXPECT_EQ(values.delay, c.shownDelay) << c.delay;
    }
}

TEST(DialogRules, MacroNamesAreCutNeverRefused) {
    const std::u16string sixty(60, u'x');
    // The last character takes two UTF-16 units, so a plain cut at 50 would leave the first half
    // of the pair behind; the result stops at 49 instead.
    const std::u16string withPair = std::u16string(49, u'a') + u"\U0001F600"; // 51 units
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {sixty, std::u16string(50, u'x')},
        {u"Macro", u"Macro"},
        {u"", u""},
        {std::u16string(50, u'y'), std::u16string(50, u'y')},
        {withPair, std::u16string(49, u'a')}, // half a character is not kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutMacroName(c.in, 50), c.out);
    }
}

} // namespace
} // namespace zrv
