// Profile documents: writing and reading are each other's inverse, a profile taken through a
// document encodes to the same device bytes, and a bad document names what is wrong.
#include "profile_json/ProfileJson.h"
#include "device/DeviceMemoryMap.h"
#include "device/ProfileEncoder.h"
#include "macros/TuiMacroSetClass.h"
#include "profile_json/DeviceProfileImage.h"
#include "profile_json/ProfileJsonDiff.h"
#include "profile_json/ProfileJsonMacros.h"
#include "profiles/FactoryDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace zrv;

namespace {

// The fillers leave some fields alone, so the record is cleared first; otherwise the leftovers
// could differ between two profiles that should be equal.
std::unique_ptr<TMouseProfileInfo> Zeroed() {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(static_cast<void*>(profile.get()), 0, sizeof *profile);
    return profile;
}

// Number 0 selects the test profile and other numbers go to the factory filler, which is used here
// with 1 to 5.
std::unique_ptr<TMouseProfileInfo> Factory(int number) {
    auto profile = Zeroed();
    if (number == 0) {
        FillTestProfileDefaults(*profile);
    } else {
        FillProfileDefaults(*profile, number);
    }
    return profile;
}

// A profile with one button of every function class, and the macro set it names.
std::unique_ptr<TMouseProfileInfo> EveryFunction(TuiMacroSetClass& macros) {
    // Factory profile 1 is the base the document is read onto. The call also changes the caller's
    // macro set: the macros Burst and Held are added to it, so the same set must be used later
    // when the profile is encoded.
    auto profile = Factory(1);
    TMOUSECONFIGINFO& config = profile->ConfigInfo;
    // The values are picked to expose losses. Usage 4660 is 0x1234, with both bytes non-zero;
    // level 1 has X and Y apart with linkXY off; the actions of type 4 are given as raw values;
    // and button 17 carries a code that has no function name.
    const std::string document = R"json({
      "format": "zrv-profile", "version": 1, "buttonsInUse": 19,
      "buttons": [
        {"button": 1, "function": "CLICK"},
        {"button": 2, "function": "SINGLE KEY", "key": {"key": "VK_RETURN", "extended": true}},
        {"button": 3, "function": "COMBO KEY", "modifiers": ["Ctrl", "Shift"],
         "keys": [{"key": "VK_A"}, {"key": "VK_F5"}], "caption": "mine"},
        {"button": 4, "function": "CUT"},
        {"button": 5, "function": "BROWSER HOME"},
        {"button": 6, "function": "MACRO", "macro": {"set": "DefaultMacroSet", "name": "Burst",
          "loops": 3, "actions": [{"key": "VK_B", "state": "down"}, {"delay": 20},
          {"key": "VK_B", "state": "up"}, {"mouse": "left", "state": "down"},
          {"mouse": "left", "state": "up"}, {"media": 205, "state": "down"},
          {"media": 205, "state": "up"}, {"type": 4, "state": "down", "values": [65, 5]},
          {"type": 4, "state": "up", "values": [65, 5]}]}},
        {"button": 7, "function": "FIRE KEY...", "fire": {"clicks": 4, "delay": 300}},
        {"button": 8, "function": "MUTE(MICROPHONE)", "notifyMask": 128},
        {"button": 9, "function": "DPI +"},
        {"button": 10, "function": "REPORT RATE -"},
        {"button": 11, "function": "DISABLE"},
        {"button": 12, "function": "CONSUMER KEY", "usage": 4660},
        {"button": 13, "function": "FUNCTION VALUE", "code": 11, "value": 9},
        {"button": 14, "function": "PROFILE SWITCH"},
        {"button": 15, "function": "LIGHT EFFECTS SWITCH"},
        {"button": 16, "function": "MACRO", "macro": {"set": "DefaultMacroSet", "name": "Held",
          "repeatWhileHeld": true, "actions": [{"delay": 5}]}},
        {"button": 17, "function": "DEVICE CODE", "code": 7},
        {"button": 18, "function": "MEDIA PLAYER"},
        {"button": 19, "function": "REPORT RATE"}
      ],
      "dpi": {"current": 3, "levels": [{"x": 400, "y": 800, "enabled": true, "linkXY": false},
        {"x": 800, "y": 800, "enabled": true}, {"x": 1600, "y": 1600, "enabled": true},
        {"x": 3200, "y": 3200, "enabled": false}, {"x": 16400, "y": 16400, "enabled": true}]},
      "reportRate": 1000,
      "lighting": {"color": "#12ab7f", "brightness": "high", "breathingSpeed": "low",
        "mode": "cycle", "breathing": false, "scrollWheelLight": true, "effects": true},
      "pointer": {"speed": 12, "acceleration": 2, "wheelLines": 5, "doubleClickTime": 400},
      "sensorLift": 3
    })json";
    ProfileJsonReadResult read = ProfileFromJson(document, *profile);
    // The streamed message is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.errors.empty()) << read.errors.front();
    // Reading the text knows nothing of the macro set. This step stores the macros and gives the
    // profile's entries their indexes, so it has to come before the profile is handed out.
    const MacroLinkResult linked = LinkImportedMacros(macros, read);
    EXPECT_TRUE(linked.errors.empty());
    (void)config;
    // The profile is a member of a local object, and a return statement does not move those by
    // itself; unique_ptr cannot be copied, so the move must be written out.
    return std::move(read.profile);
}

// What Apply sends of a profile.
std::vector<uint8_t> AppliedBytes(const TMouseProfileInfo& profile,
                                  const TuiMacroSetClass& macros) {
    // Flattens the image into one vector in a fixed order, so that two profiles can be compared
    // with a single check.
    const TDeviceProfileImage image = DeviceImageOfProfile(profile, macros);
    std::vector<uint8_t> bytes(image.Buttons.begin(), image.Buttons.end());
    bytes.insert(bytes.end(), image.Dpi.begin(), image.Dpi.end());
    bytes.push_back(image.ReportRateCode);
    bytes.insert(bytes.end(), image.Led.begin(), image.Led.end());
    for (const auto& [slot, slotBytes] : image.MacroSlots) {
        // The slot number goes in front of its bytes, so the same macro stored in another slot
        // counts as a difference.
        bytes.push_back(static_cast<uint8_t>(slot));
        bytes.insert(bytes.end(), slotBytes.begin(), slotBytes.end());
    }
    return bytes;
}

// The parameter picks the profile: 1 to 5 are the factory ones, 0 is the test profile and -1 is
// the one built from the document in EveryFunction.
class ProfileJsonRoundTrip : public ::testing::TestWithParam<int> {
protected:
    // The default set must exist before Original runs, because the document's macros name
    // DefaultMacroSet.
    void SetUp() override { macros.PrepareDefaultMacroSet(); }
    std::unique_ptr<TMouseProfileInfo> Original() {
        // For -1 this fills the fixture's macro set as a side effect. Call it once and first, as
        // the test does, so that the later import finds the macros in place.
        return GetParam() < 0 ? EveryFunction(macros) : Factory(GetParam());
    }
    TuiMacroSetClass macros;
};

TEST_P(ProfileJsonRoundTrip, DocumentAndDeviceBytesSurvive) {
    const auto original = Original();
    const std::string text = ProfileToJson(*original, ProfileJsonView::Stored);
    // Onto another profile, so nothing can come from the base.
    ProfileJsonReadResult read = ProfileFromJson(text, *Factory(3));
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    const MacroLinkResult linked = LinkImportedMacros(macros, read);
    ASSERT_TRUE(linked.errors.empty());
    EXPECT_TRUE(linked.changes.empty()); // the macros were there already, unchanged
    // Text is compared with text, so a field that is written but not read back shows here, even if
    // it never reaches the device.
    EXPECT_EQ(ProfileToJson(*read.profile, ProfileJsonView::Stored), text);
    EXPECT_EQ(AppliedBytes(*read.profile, macros), AppliedBytes(*original, macros));
    // This encoding takes no macro set, so it checks what the entries themselves hold, macro
    // indexes included.
    EXPECT_EQ(EncodeButtonTable(*read.profile), EncodeButtonTable(*original));
    // And back from the bytes: the device view of the decoded image is the device view of the
    // original.
    const auto decoded = ProfileOfDeviceImage(DeviceImageOfProfile(*original, macros));
    // Applied bytes are compared here, not the stored text: a button entry has four bytes, with no
    // room for details such as the caption "mine".
    EXPECT_EQ(AppliedBytes(*decoded, macros), AppliedBytes(*original, macros));
}

INSTANTIATE_TEST_SUITE_P(FactoryAndEveryFunction, ProfileJsonRoundTrip,
                         ::testing::Values(1, 2, 3, 4, 5, 0, -1));

TEST(ProfileJson, ImportCreatesTheMacroInTheDatabase) {
    TuiMacroSetClass macros;
    macros.PrepareDefaultMacroSet();
    const auto profile = EveryFunction(macros);
    const int index = macros.CurrentMacroClass().IndexOfMacroName(u"Burst");
    // An assertion, since the index is used to reach into the macro list below and a missing macro
    // gives a negative one.
    ASSERT_GE(index, 0);
    // Buttons are numbered from 1 in the document and from 0 in the record, so this is button 6.
    const TBUTTONFUNCINFO& entry = profile->ConfigInfo.ButtonFuncInfo[5];
    EXPECT_EQ(entry.MacroKeyInfo.nMacroIndex, index);
    EXPECT_EQ(entry.MenuItemID, 1102 + index);
    // The document lists nine actions for Burst: key down, delay, key up, then a down and an up
    // each for the mouse, the media key and the raw type 4.
    EXPECT_EQ(macros.CurrentMacroClass().MacroKeyInfoList()[index].MacroListCount, 9);
    EXPECT_EQ(macros.CurrentMacroClass().MacroKeyInfoList()[index].nLoopCount, 3);
}

// Each case is one edit to the text of factory profile 1. The text in edit_from must occur there
// exactly as ProfileToJson writes it, spacing included, and its first occurrence is the one
// replaced.
struct BadDocument {
    const char* name;
    const char* edit_from;
    const char* edit_to;
    const char* expected; // part of an error text
};

// Each number breaks one rule at a time. 1010 lies within 50..16400 but is no multiple of 50,
// while 20000 is 400 times 50 and fails on range alone. The expected text starts with the field's
// path, where list places count from 0, so button 2 is at /buttons/1.
const BadDocument BadDocuments[] = {
    {"function", "\"function\": \"CLICK\"", "\"function\": \"CLIK\"",
     "/buttons/0/function: \"CLIK\" is not a function (allowed: \"CLICK\""},
    {"report rate", "\"reportRate\": 500", "\"reportRate\": 600",
     "/reportRate: 600 Hz is no report rate (allowed: 125, 250, 500, 1000)"},
    {"dpi step", "\"x\": 1000", "\"x\": 1010", "/dpi/levels/0/x: 1010 is no multiple of 50"},
    {"dpi range", "\"x\": 1000", "\"x\": 20000",
     "/dpi/levels/0/x: 20000 is out of range (allowed: 50..16400)"},
    {"colour", "\"color\": \"#ffff00\"", "\"color\": \"yellow\"",
     "/lighting/color: must be a colour"},
    {"mode", "\"mode\": \"breathing\"", "\"mode\": \"disco\"",
     "/lighting/mode: is not one of the allowed values (allowed: \"off\""},
    {"unknown field", "\"sensorLift\": 0", "\"sensorlift\": 0", "/sensorlift: is not a field here"},
    {"version", "\"version\": 1", "\"version\": 2",
     "/version: 2 is a version this program cannot read (allowed: 1)"},
    {"button order", "\"button\": 2,", "\"button\": 3,", "/buttons/1/button: is 3 at place 2"},
    {"key", "\"key\": \"VK_RIGHT\"", "\"key\": \"VK_NOPE\"",
     "/buttons/6/key/key: \"VK_NOPE\" is not a key name"},
    {"not json", "{", "{{", "/: not JSON"},
    {"number beyond a double", "\"sensorLift\": 0", "\"sensorLift\": 2e22221111111", "/: not JSON"},
};

class ProfileJsonErrors : public ::testing::TestWithParam<BadDocument> {};

TEST_P(ProfileJsonErrors, NameFieldPathAndAllowedValues) {
    const auto base = Factory(1);
    std::string text = ProfileToJson(*base, ProfileJsonView::Stored);
    const auto at = text.find(GetParam().edit_from);
    // If the default text ever changes so that the edit finds nothing, the test stops here and
    // prints the text, instead of reading a correct document.
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::strlen(GetParam().edit_from), GetParam().edit_to);
    const ProfileJsonReadResult read = ProfileFromJson(text, *base);
    // A document with an error yields no profile at all, not one filled in part, so a caller can
    // test the pointer before using it.
    EXPECT_FALSE(read.profile);
    bool found = false;
    for (const auto& error : read.errors) {
        // The expected error may stand anywhere in the list, because one edit can cause more than
        // one.
        found = found || error.find(GetParam().expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << (read.errors.empty() ? "no error" : read.errors.front());
}

INSTANTIATE_TEST_SUITE_P(Documents, ProfileJsonErrors, ::testing::ValuesIn(BadDocuments),
                         [](const auto& info) {
                             // The same replacement as in the decoder tests: "not json" becomes
                             // "not_json", and the names must still differ afterwards.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Shows that linking is all or nothing when the macro list is full.
TEST(ProfileJson, MacroThatDoesNotFitChangesNothing) {
    TuiMacroSetClass macros;
    macros.PrepareDefaultMacroSet();
    // Starts at the number of macros already present and fills the list up to MacroListSlots. The
    // letter comes from the index, so the names are distinct: index 2 gives "mc".
    for (int i = static_cast<int>(macros.CurrentMacroClass().MacroListCount()); i < MacroListSlots;
         ++i) {
        macros.CreateNewMacro(u"m" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    }
    macros.SaveBackMacroSetListToDB();
    // The copy is taken after the new macros have been saved back. Taken earlier, it would lack
    // them, and the comparison at the end would fail for the wrong reason.
    const auto before = std::make_unique<TuiMacroSetDb>(macros.MacroSetDB());
    const std::string document = ProfileToJson(*Factory(1), ProfileJsonView::Stored);
    std::string text = document;
    // Has to match the writer's indentation to the letter. Button 4 of factory profile 1 is MUTE,
    // which gives a known place to put the macro.
    const std::string from = "{\n      \"button\": 4,\n      \"function\": \"MUTE\"\n    }";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(
        at, from.size(),
        R"({"button": 4, "function": "MACRO", "macro": {"set": "DefaultMacroSet", "name": "new one", "actions": []}})");
    ProfileJsonReadResult read = ProfileFromJson(text, *Factory(1));
    // Reading succeeds because it never sees the macro set. The lack of room comes to light in
    // LinkImportedMacros, so callers must check the errors of both steps.
    ASSERT_TRUE(read.errors.empty()) << read.errors.front();
    const MacroLinkResult linked = LinkImportedMacros(macros, read);
    ASSERT_FALSE(linked.errors.empty());
    EXPECT_NE(linked.errors.front().find("has no room"), std::string::npos);
    // Byte for byte, so a half-made macro entry would show even if its name was never set.
    EXPECT_EQ(std::memcmp(&macros.MacroSetDB(), before.get(), sizeof *before), 0);
}

TEST(ProfileJson, DiffListsChangedFields) {
    const std::string a = ProfileToJson(*Factory(1), ProfileJsonView::Device);
    auto changed = Factory(1);
    changed->ConfigInfo.ReportRate = 1000;
    changed->ConfigInfo.CPIState[1].X = 1200;
    const auto differences = DiffProfileJson(a, ProfileToJson(*changed, ProfileJsonView::Device));
    // Exactly two: changing X alone must not report Y. They come in document order, with /dpi
    // before /reportRate, although the rate was changed first. Level 1 in the path is the second
    // level, which is 2000 by default.
    ASSERT_EQ(differences.size(), 2u);
    EXPECT_EQ(differences[0].path, "/dpi/levels/1/x");
    EXPECT_EQ(differences[0].left, "2000");
    EXPECT_EQ(differences[0].right, "1200");
    EXPECT_EQ(differences[1].path, "/reportRate");
    EXPECT_TRUE(DiffProfileJson(a, a).empty());
}

} // namespace
