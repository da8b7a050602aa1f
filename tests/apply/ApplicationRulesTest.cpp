// The rules of the profiles per application: matching, editing, the stored form, and their
// place in the settings store beside the switch of the on-screen notices.
#include "app/ApplicationRules.h"
#include "ScopedEnv.h"
#include "app/DesktopSettings.h"
#include "profiles/RegistryStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrv {
namespace {

constexpr const char* Key = "software\\software\\zrvgmmouse";

// Rule order decides, not the order of the window's names. For {"Navigator", "firefox"} both the
// first and the third rule match, and the answer is 1 from the "Firefox" rule although "Navigator"
// is listed first.
TEST(ApplicationRules, TheFirstRuleForEitherWmClassNameWinsElseTheDefault) {
    ApplicationRules rules;
    SetRule(rules, "Firefox", 1);
    SetRule(rules, "steam", 3);
    SetRule(rules, "navigator", 2); // firefox's instance name
    const struct {
        std::vector<std::string> names;
        std::optional<int> withoutDefault;
        std::optional<int> withDefault;
    } cases[] = {
        {{"Navigator", "firefox"}, 1, 1}, // the class rule came first
        {{"Steam", "Steam"}, 3, 3},       // case does not matter
        {{"xterm", "XTerm"}, std::nullopt, 4},
        {{}, std::nullopt, 4}, // no window, or one without a class
        {{"Steam "}, std::nullopt, 4},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.names.empty() ? "(none)" : test.names[0]);
        // The rules object is shared by the cases, so the default set at the end of the previous
        // round has to be cleared first.
        rules.defaultProfile.reset();
        EXPECT_EQ(ProfileForWindow(rules, test.names), test.withoutDefault);
        rules.defaultProfile = 4;
        EXPECT_EQ(ProfileForWindow(rules, test.names), test.withDefault);
    }
}

// The second SetRule finds "Gimp" despite the different case, so there is still one rule: it keeps
// the spelling first given and takes the new profile 2.
TEST(ApplicationRules, AddingAClassAgainChangesItsRuleAndRemovingIgnoresCase) {
    ApplicationRules rules;
    SetRule(rules, "Gimp", 0);
    SetRule(rules, "GIMP", 2);
    ASSERT_EQ(rules.rules.size(), 1u);
    EXPECT_EQ(rules.rules[0], (ApplicationRule{"Gimp", 2}));
    // Removing a class that has no rule returns false and must leave the others, which the next
    // removal then proves.
    EXPECT_FALSE(RemoveRule(rules, "inkscape"));
    EXPECT_TRUE(RemoveRule(rules, "gimp"));
    EXPECT_TRUE(rules.empty());
}

// The longest accepted name is 256 characters of 'x'; one more is refused. Tabs and line breaks
// are refused because the stored form uses them to part the fields and the rules.
TEST(ApplicationRules, WindowClassesAreCheckedBeforeTheyAreStored) {
    const struct {
        std::string windowClass;
        bool accepted;
    } cases[] = {
        {"firefox", true},
        {"Google-chrome", true},
        {"名前", true},
        {"", false},
        {"a\tb", false},
        {"a\nb", false},
        {std::string(256, 'x'), true},
        {std::string(257, 'x'), false},
    };
    for (const auto& test : cases) {
        // Cut to 20 characters so that the long names do not flood a failure message.
        SCOPED_TRACE(test.windowClass.substr(0, 20));
        EXPECT_EQ(WindowClassProblem(test.windowClass).empty(), test.accepted);
    }
}

TEST(ApplicationRules, StoredFormReadsBackAndDamagedFormsAreRefusedWhole) {
    // Profiles 0 and 4 are both ends of the range, and the second class contains spaces, which
    // must survive because only a tab ends the name.
    const std::vector<ApplicationRule> rules{{"firefox", 0}, {"Steam Big Picture", 4}};
    // Starts with an entry of its own, so the comparison also shows that decoding replaces the
    // list and does not add to it.
    std::vector<ApplicationRule> read{{"kept", 1}};
    std::string error;
    ASSERT_TRUE(DecodeRules(EncodeRules(rules), read, error)) << error;
    EXPECT_EQ(read, rules);

    // Stored numbers run from 1 to 5 for the profiles 0 to 4 in memory, so both 0 and 6 are out of
    // range here.
    const char* damaged[] = {
        "firefox\t1",          // no line break
        "firefox 1\n",         // no tab
        "firefox\t6\n",        // no such profile
        "firefox\t0\n",        // numbers count from 1
        "firefox\t1x\n",       // not a number
        "\t1\n",               // no class
        "firefox\t1\nsteam\n", // the second line broken
        "a\x01z\t2\n",         // a control character in the class
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Set again for each text, so that a list changed by one case cannot affect the next.
        read = {{"kept", 1}};
        EXPECT_FALSE(DecodeRules(text, read, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read, (std::vector<ApplicationRule>{{"kept", 1}})); // nothing taken half
    }
}

// Gives each test an empty store in its own folder. The members must stay in this order: the
// registry is opened inside the folder and the settings use the registry, and destruction runs the
// other way round.
class DesktopSettingsTest : public ::testing::Test {
protected:
    TempFolder folder_;
    RegistryStore registry_{folder_.path() / "registry.sqlite"};
    DesktopSettings settings_{registry_, Key};
};

TEST_F(DesktopSettingsTest, ShowChangesIsOnUntilTurnedOff) {
    EXPECT_TRUE(settings_.ShowChanges());
    ASSERT_TRUE(settings_.SetShowChanges(false));
    // A second object on the same registry shows that the value was stored and not just remembered
    // by settings_.
    EXPECT_FALSE(DesktopSettings(registry_, Key).ShowChanges());
    ASSERT_TRUE(settings_.SetShowChanges(true));
    EXPECT_TRUE(settings_.ShowChanges());
}

TEST_F(DesktopSettingsTest, RulesAndDefaultAreStoredTogether) {
    ApplicationRules rules;
    std::string error;
    ASSERT_TRUE(settings_.LoadRules(rules, error)) << error;
    EXPECT_TRUE(rules.empty()); // none stored yet
    SetRule(rules, "firefox", 1);
    // Profile 0 is a real default and must not be confused with having none.
    rules.defaultProfile = 0;
    ASSERT_TRUE(settings_.SaveRules(rules));
    ApplicationRules read;
    ASSERT_TRUE(DesktopSettings(registry_, Key).LoadRules(read, error)) << error;
    EXPECT_EQ(read, rules);
    // Saving without a default has to remove the stored one, and loading has to clear the 0 that
    // `read` still holds; if either failed, the comparison below would not match.
    rules.defaultProfile.reset();
    ASSERT_TRUE(settings_.SaveRules(rules));
    ASSERT_TRUE(settings_.LoadRules(read, error)) << error;
    EXPECT_EQ(read, rules);
}

// A damaged stored value is reported and not taken; the caller then writes nothing over it.
TEST_F(DesktopSettingsTest, DamagedStoredValuesAreReportedNotTaken) {
    const std::string broken = "firefox\t9\n";
    const auto write = [&](const char* name, const RegistryValue& value) {
        // The number is rebuilt from its two low bytes, lowest first, which is enough for these
        // cases: {6, 0, 0, 0} gives 6 | 0 << 8 = 6.
        if (value.Type == REG_DWORD)
            return registry_.WriteDword(HKEY_CURRENT_USER, Key, name,
                                        value.Data[0] | value.Data[1] << 8);
        return registry_.WriteBinary(HKEY_CURRENT_USER, Key, name, value.Data);
    };
    const struct {
        const char* what;
        const char* name;
        RegistryValue value;
    } cases[] = {
        {"a rule out of range",
         ApplicationRulesValueName,
         {REG_BINARY, {broken.begin(), broken.end()}}},
        {"rules of the wrong type", ApplicationRulesValueName, {REG_DWORD, {1, 0, 0, 0}}},
        {"a default out of range", ApplicationDefaultValueName, {REG_DWORD, {6, 0, 0, 0}}},
        {"a default of the wrong type", ApplicationDefaultValueName, {REG_BINARY, {1}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Both values are good before each case, so the one written next is the only damaged one.
        ASSERT_TRUE(settings_.SaveRules({{{"steam", 2}}, 1}));
        ASSERT_TRUE(write(test.name, test.value));
        ApplicationRules read{{{"kept", 0}}, std::nullopt};
        std::string error;
        EXPECT_FALSE(settings_.LoadRules(read, error));
        EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
        // Unlike DecodeRules, which keeps the old list, a failed LoadRules empties its output. One
        // bad value spoils both: with a bad default, the good "steam" rule is not returned either.
        EXPECT_TRUE(read.empty());
    }
}

} // namespace
} // namespace zrv
