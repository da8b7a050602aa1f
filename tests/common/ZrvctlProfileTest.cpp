// Runs the real zrvctl program on profile files written here.
#include "common/ProfileRecords.h"
#include "common/TextFields.h"

#include "ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace zrv;
namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status;
    std::string output; // stdout and stderr together
};

RunResult RunZrvctl(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{zrv::testing::BuiltProgram("zrvctl")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const zrv::testing::ProgramResult run = zrv::testing::RunProgram(argv);
    return {run.exitStatus, run.out + run.err};
}

std::unique_ptr<TMouseProfileInfo> SampleProfile() {
    auto profile = std::make_unique<TMouseProfileInfo>();
    std::memset(profile.get(), 0, sizeof(TMouseProfileInfo));
    profile->ProfileHeader.FFileVersion = ProfileFileVersion;
    profile->ProfileHeader.FProfileUID.SetDataTime(46004.5); // 2025-12-13 12:00
    auto& config = profile->ConfigInfo;
    config.ButtonCount = 6;
    auto* buttons = config.ButtonFuncInfo;
    buttons[0].FunctionRowIndex = 0;
    buttons[0].FunctionClass = FunctionClassBasic;
    buttons[0].FunctionCode = FunctionCodeLeftClick;
    buttons[1].FunctionRowIndex = 6;
    buttons[1].FunctionClass = FunctionClassCombo;
    buttons[1].FunctionCode = FunctionCodeComboKey;
    buttons[1].ComboKeyInfo.nModifier = 6;
    buttons[1].ComboKeyInfo.nKeyValue1 = 'A';
    buttons[1].ComboKeyInfo.nKeyValue2 = 0x0D;
    buttons[1].ComboKeyInfo.nKey2Extended = 1;
    buttons[2].FunctionRowIndex = 21;
    buttons[2].FunctionClass = FunctionClassConsumer;
    buttons[2].FunctionCode = FunctionCodeConsumerKey;
    buttons[2].ConsumerKeyInfo.nKeyValue1 = 0x23;
    buttons[2].ConsumerKeyInfo.nKeyValue2 = 0x02;
    buttons[3].FunctionRowIndex = 37;
    buttons[3].FunctionClass = FunctionClassMacro;
    buttons[3].FunctionCode = FunctionCodeMacro;
    WriteFixedText(buttons[3].MacroName, u"Reload");
    WriteFixedText(buttons[3].MacroSetName, u"Shooter");
    buttons[3].MacroKeyInfo.nLoopCount = 3;
    buttons[4].FunctionRowIndex = 38;
    buttons[4].FunctionClass = FunctionClassFire;
    buttons[4].FunctionCode = FunctionCodeFireKey;
    buttons[4].FireKeyInfo.nLoopCount = 4;
    buttons[4].FireKeyInfo.DelyValue = 40;
    buttons[5].FunctionRowIndex = 5;
    buttons[5].FunctionClass = FunctionClassSingleKey;
    buttons[5].FunctionCode = FunctionCodeSingleKey;
    buttons[5].SingleKeyInfo.nKeyValue1 = 0x2E;
    buttons[5].SingleKeyInfo.nKey1Extended = 225;
    config.CPILevel = 5;
    config.CPIState[0] = {800, 800, 1, {0, 0}};
    config.CPIState[1] = {1600, 1200, 1, {0, 0}};
    config.ReportRate = 1000;
    config.LEDConfig = {255, 0, 16, 2, 3, 0, LightModeBreathing, 1, 0, 1};
    config.PointerSpeed = 10;
    config.DoubleClickSpeed = 550;
    config.VWheelSpeed = 3;
    return profile;
}

class ZrvctlProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zrv-zrvctl-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FFolder = pattern;
    }
    void TearDown() override { fs::remove_all(FFolder); }

    std::string Write(const void* bytes, size_t size) {
        const auto file = FFolder / "profile.pfd";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        return file.string();
    }

    fs::path FFolder;
};

} // namespace

TEST_F(ZrvctlProfileTest, DecodePrintsTheProfile) {
    const auto profile = SampleProfile();
    const auto file = Write(profile.get(), sizeof(TMouseProfileInfo));
    const auto result = RunZrvctl({"profile", "decode", file});
    ASSERT_EQ(result.status, 0) << result.output;
    const char* expected[] = {
        "Profile version 259, created 2025-12-13 12:00:00",
        "Buttons: 6 in use",
        "button 0: CLICK",
        "button 1: COMBO KEY",
        "Ctrl+Shift+A+ENTER",
        "button 2: BROWSER HOME",
        "consumer usage 0x0223",
        "button 3: MACRO",
        "macro \"Reload\" of set \"Shooter\"",
        "runs 3 times",
        "button 4: FIRE KEY...",
        "4 clicks per press, delay 40",
        "button 5: SINGLE KEY",
        "key DEL",
        "level 1: X 1600, Y 1200, enabled",
        "Report rate: 1000 Hz",
        "colour #FF0010",
        "mode 5 (breathing)",
        "double-click time 550 ms",
    };
    for (const char* text : expected) {
        EXPECT_NE(result.output.find(text), std::string::npos) << text << "\n" << result.output;
    }
    EXPECT_EQ(result.output.find("button 6:"), std::string::npos);
}

TEST_F(ZrvctlProfileTest, DecodeRefusesWrongSizeAndVersion) {
    auto profile = SampleProfile();
    const auto shortFile = Write(profile.get(), sizeof(TMouseProfileInfo) - 1);
    auto result = RunZrvctl({"profile", "decode", shortFile});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("not a profile file"), std::string::npos) << result.output;

    profile->ProfileHeader.FFileVersion = 258;
    const auto oldFile = Write(profile.get(), sizeof(TMouseProfileInfo));
    result = RunZrvctl({"profile", "decode", oldFile});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("version 258"), std::string::npos) << result.output;

    result = RunZrvctl({"profile", "decode", (FFolder / "absent.pfd").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(RunZrvctl({"profile", "decode"}).status, 1);
}

TEST_F(ZrvctlProfileTest, DecodeSurvivesGarbageInsideTheRecord) {
    auto profile = SampleProfile();
    auto* raw = reinterpret_cast<uint8_t*>(profile.get());
    for (size_t i = sizeof(TProfileHeader); i < sizeof(TMouseProfileInfo); ++i) {
        raw[i] = static_cast<uint8_t>(i * 131 + 7);
    }
    profile->ConfigInfo.ButtonCount = -5;
    const auto file = Write(profile.get(), sizeof(TMouseProfileInfo));
    const auto result = RunZrvctl({"profile", "decode", file});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("button count out of range"), std::string::npos);
}

TEST(ZrvctlKeys, PrintsBothTables) {
    const auto result = RunZrvctl({"keys"});
    ASSERT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("0x041  224      VK_A"), std::string::npos);
    EXPECT_NE(
        result.output.find("0x00D  225      VK_RETURN                ENTER                0x0058"),
        std::string::npos);
    EXPECT_EQ(RunZrvctl({"keys", "extra"}).status, 1);
    EXPECT_EQ(RunZrvctl({"keys", "--help"}).status, 0);
}
