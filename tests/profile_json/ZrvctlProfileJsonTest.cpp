// zrvctl profile export --json and import --json as a user runs them, in a temporary home.
#include "macros/TuiMacroSetClass.h"
#include "profiles/TDM.h"

#include "../profiles/TestHome.h"
#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

using namespace zrv;
using zrv::testing::TestHome;

namespace {

// Runs the built program as a separate process, so the tests see its exit status and its two
// output streams just as a user would.
zrv::testing::ProgramResult Zrvctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{zrv::testing::BuiltProgram("zrvctl"), "profile"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return zrv::testing::RunProgram(argv);
}

// A file that cannot be opened gives an empty string, not an error. Two missing files would
// compare equal, which is why the exports are asserted before their texts are compared.
std::string ReadText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The index counts from 0 and the command line from 1, so profile 2 there is index 1 here. The raw
// bytes are returned, so a change in any field of the record shows.
std::vector<uint8_t> StoredProfile(const TestHome& home, int index) {
    TDM dm(home.ConfigFile());
    auto profile = std::make_unique<TMouseProfileInfo>();
    dm.ReadProfileInfo(*profile, index);
    const auto* bytes = reinterpret_cast<const uint8_t*>(profile.get());
    return {bytes, bytes + sizeof *profile};
}

// GoogleTest builds the fixture anew for each test, so each one starts with its own home and none
// sees another's profiles.
class ZrvctlProfileJson : public ::testing::Test {
protected:
    TestHome home;
    std::string File(const std::string& name) { return (home.Root() / name).string(); }
};

TEST_F(ZrvctlProfileJson, ExportedProfileImportsIntoAnotherAndExportsTheSame) {
    ASSERT_EQ(Zrvctl({"export", "--json", "1", File("one.json")}).exitStatus, 0);
    const auto imported = Zrvctl({"import", "--json", File("one.json"), "3"});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    // The whole output is compared, so an extra line, such as one about a created macro, would
    // fail the test.
    EXPECT_EQ(imported.out, "imported into profile 3\n");
    ASSERT_EQ(Zrvctl({"export", "--json", "3", File("three.json")}).exitStatus, 0);
    // Had the import done nothing, the second export would still hold the settings profile 3 had
    // before.
    EXPECT_EQ(ReadText(File("three.json")), ReadText(File("one.json")));
    EXPECT_NE(ReadText(File("one.json")).find("\"version\": 1"), std::string::npos);
}

TEST_F(ZrvctlProfileJson, ABadDocumentStoresNothing) {
    // A valid new macro on button 4, and two mistakes elsewhere.
    std::ofstream(File("bad.json")) << R"json({"format": "zrv-profile", "version": 1,
      "buttons": [{"button": 1, "function": "CLICK"}, {"button": 2, "function": "RIGHT CLICK"},
        {"button": 3, "function": "MIDDLE BUTTON"},
        {"button": 4, "function": "MACRO", "macro": {"set": "DefaultMacroSet", "name": "fresh",
         "actions": [{"delay": 10}]}}],
      "dpi": {"current": 1, "levels": [{"x": 400, "y": 400, "enabled": true},
        {"x": 800, "y": 800, "enabled": true}, {"x": 1600, "y": 1600, "enabled": true},
        {"x": 3200, "y": 3200, "enabled": true}, {"x": 6400, "y": 6400, "enabled": "yes"}]},
      "reportRate": 300,
      "lighting": {"color": "#ff0000", "brightness": "high", "breathingSpeed": "full light",
        "mode": "standard", "breathing": true, "scrollWheelLight": true, "effects": true}})json";
    // Profile 2 first gets a known, good document, so that the state to be kept is not simply the
    // default one.
    ASSERT_EQ(Zrvctl({"import", "--json", ZRV_EVERY_FUNCTION_JSON, "2"}).exitStatus, 0);
    const auto before = StoredProfile(home, 1);
    const auto run = Zrvctl({"import", "--json", File("bad.json"), "2"});
    EXPECT_EQ(run.exitStatus, 1);
    // Two mistakes far apart must both be reported in one run, so reading goes on after the first
    // error.
    EXPECT_NE(run.err.find("/dpi/levels/4/enabled: must be true, false or a number"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("/reportRate: 300 Hz is no report rate (allowed: 125, 250, 500, 1000)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was stored"), std::string::npos);
    EXPECT_EQ(StoredProfile(home, 1), before);
    TDM dm(home.ConfigFile());
    // Macros live in a database of their own, so an unchanged profile does not prove that the
    // macro was not stored. A negative index means the name is absent.
    TuiMacroSetClass macros;
    macros.OpenDefaultMacroSet(dm.GetPersonalDocumentMacroDatabasePath());
    EXPECT_LT(macros.CurrentMacroClass().IndexOfMacroName(u"fresh"), 0);

    // The same document made sound is stored, with its macro.
    std::string text = ReadText(File("bad.json"));
    // The five characters include the quotes, which turns the string into a plain true. The first
    // "300" in the text is the report rate, since 3200 does not contain it.
    text.replace(text.find("\"yes\""), 5, "true");
    text.replace(text.find("300"), 3, "500");
    std::ofstream(File("good.json")) << text;
    // The document has no pointer or sensorLift field and lists just four buttons. Leaving those
    // out is no error.
    const auto good = Zrvctl({"import", "--json", File("good.json"), "2"});
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    EXPECT_NE(good.out.find("created macro 'fresh' in set 'DefaultMacroSet'"), std::string::npos);
    EXPECT_NE(StoredProfile(home, 1), before);
}

// Each refusal has its own message: a path that is not a regular file, text that does not parse,
// where the error's path is the root "/", and 6, the first number past the profiles.
TEST_F(ZrvctlProfileJson, FilesThatAreNoDocument) {
    std::filesystem::create_directories(File("folder"));
    const auto folder = Zrvctl({"import", "--json", File("folder")});
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
    std::ofstream(File("text.json")) << "profile: 1";
    const auto text = Zrvctl({"import", "--json", File("text.json")});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_NE(text.err.find("/: not JSON"), std::string::npos) << text.err;
    const auto number = Zrvctl({"export", "--json", "6", File("six.json")});
    EXPECT_EQ(number.exitStatus, 1);
    EXPECT_NE(number.err.find("'6' is not a profile number 1..5"), std::string::npos);
}

} // namespace
