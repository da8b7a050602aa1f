// zrvctl device pull and device diff against the virtual mouse after an Apply: the mouse's
// memory read back is what the store says Apply wrote, and a change made on the mouse alone
// shows as its field.
#include "ApplyFixture.h"

#include "profile_json/DeviceProfileImage.h"
#include "profile_json/ProfileJson.h"

#include <cstdlib>
#include <fstream>

namespace zrv::testing {
namespace {

class ZrvctlDevicePull : public ApplyTest {
protected:
    bool StartsInStepWithTheMouse() const override { return false; }
    void SetUp() override {
        ApplyTest::SetUp();
        setenv("ZRV_POINTER_BACKEND", "none", 1);
        setenv("XDG_RUNTIME_DIR", home_->Root().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZRV_POINTER_BACKEND");
        unsetenv("XDG_RUNTIME_DIR");
        ApplyTest::TearDown();
    }
    ProgramResult Zrvctl(const std::vector<std::string>& args) {
        std::vector<std::string> argv{BuiltProgram("zrvctl")};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(argv);
    }
    // What Apply wrote of stored profile p, as the document pull prints.
    std::string StoredDeviceDocument(int p) {
        auto dm = ReloadedStore();
        TuiMacroSetClass macros;
        macros.OpenDefaultMacroSet(dm->GetPersonalDocumentMacroDatabasePath());
        auto profile = std::make_unique<TMouseProfileInfo>();
        dm->ReadProfileInfo(*profile, p);
        return ProfileToJson(*ProfileOfDeviceImage(DeviceImageOfProfile(*profile, macros)),
                             ProfileJsonView::Device);
    }
};

TEST_F(ZrvctlDevicePull, PullAfterApplyIsTheStoreAndDiffFindsAChangeOnTheMouse) {
    const ProgramResult imported =
        Zrvctl({"profile", "import", "--json", ZRV_EVERY_FUNCTION_JSON, "2"});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    const ProgramResult applied = Zrvctl({"apply"});
    ASSERT_EQ(applied.exitStatus, 0) << applied.err;

    for (int p = 0; p < ProfileCount; ++p) {
        const ProgramResult pulled = Zrvctl({"device", "pull", std::to_string(p + 1)});
        ASSERT_EQ(pulled.exitStatus, 0) << pulled.err;
        EXPECT_EQ(pulled.out, StoredDeviceDocument(p)) << "profile " << p + 1;
    }
    // The macros of profile 2 came from their slots.
    const ProgramResult two = Zrvctl({"device", "pull", "2"});
    EXPECT_NE(two.out.find("\"slot\""), std::string::npos);
    EXPECT_NE(two.out.find("\"VK_B\""), std::string::npos);

    // Every pulled document is one of the schema's.
    const ProgramResult all = Zrvctl({"device", "pull"});
    ASSERT_EQ(all.exitStatus, 0) << all.err;
    const std::string pulledFile = (home_->Root() / "pulled.json").string();
    std::ofstream(pulledFile) << all.out;
    const ProgramResult valid = RunProgram(
        {"/usr/bin/python3", "-c",
         "import json, jsonschema, sys\n"
         "documents = json.load(open(sys.argv[1]))\n"
         "assert len(documents) == 5\n"
         "for document in documents: jsonschema.validate(document, json.load(open(sys.argv[2])))\n",
         pulledFile, ZRV_PROFILE_SCHEMA});
    EXPECT_EQ(valid.exitStatus, 0) << valid.err;

    const ProgramResult same = Zrvctl({"device", "diff"});
    EXPECT_EQ(same.exitStatus, 0) << same.out << same.err;
    EXPECT_NE(same.out.find("the mouse holds the stored profiles"), std::string::npos);

    // Profile 3's report rate set to 1000 Hz on the mouse alone.
    ASSERT_EQ(Zrvctl({"device", "write", "74", "01"}).exitStatus, 0);
    const ProgramResult differs = Zrvctl({"device", "diff"});
    EXPECT_EQ(differs.exitStatus, 3) << differs.err;
    EXPECT_EQ(differs.out, "profile 3 /reportRate: stored 500, mouse 1000\n");
}

TEST_F(ZrvctlDevicePull, BytesThatAreNoProfileAreReported) {
    ASSERT_EQ(Zrvctl({"apply"}).exitStatus, 0);
    // A click with data bytes: nothing this program writes.
    ASSERT_EQ(Zrvctl({"device", "write", "145", "01", "05"}).exitStatus, 0);
    const ProgramResult pulled = Zrvctl({"device", "pull", "1"});
    EXPECT_EQ(pulled.exitStatus, 1);
    EXPECT_NE(pulled.err.find("profile 1 in the mouse is no profile of this program"),
              std::string::npos)
        << pulled.err;
}

TEST_F(ZrvctlDevicePull, WithoutAMouseExitStatusIsTwo) {
    StopMouse();
    EXPECT_EQ(Zrvctl({"device", "pull"}).exitStatus, 2);
    EXPECT_EQ(Zrvctl({"device", "diff"}).exitStatus, 2);
}

} // namespace
} // namespace zrv::testing
