// zrvctl over hidraw against the mouse in the test bed: what it lists, and that its device
// commands and apply leave the same bytes in the firmware's memory as through the virtual
// transport. zrvctl inherits the test bed through $UMOCKDEV_DIR and the preload.
#include "HidrawTestBed.h"
#include "ProgramRunner.h"
#include "VirtualMouseFixture.h"
#include "VirtualMouseProcess.h"

#include "device/DeviceMemoryMap.h"
#include "device/HidAccess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace zrv::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A throw-away home, so zrvctl apply starts from the factory profiles and touches nothing of
// the developer's.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zrv-home-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    // The error_code form matters in a destructor, where an escaping exception would end the whole
    // test program.
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // Every path variable points below the temporary folder, so settings, documents and runtime
    // files all stay there. The transport name decides which mouse zrvctl talks to.
    std::vector<std::string> Environment(const std::string& transport) const {
        return {"HOME=" + root_.string(),
                "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                "XDG_DOCUMENTS_DIR=" + (root_ / "Documents").string(),
                "XDG_RUNTIME_DIR=" + root_.string(),
                "ZRV_POINTER_BACKEND=none",
                "ZRV_HID_TRANSPORT=" + transport};
    }

private:
    std::filesystem::path root_;
};

class ZrvctlHidraw : public ::testing::Test {
protected:
    // Callers pass only the arguments; the program path is put in front of this function's own
    // copy. The transport is fixed to hidraw, so a run over the virtual one must call RunProgram
    // itself.
    ProgramResult Zrvctl(std::vector<std::string> args, const ScratchHome& home) {
        args.insert(args.begin(), BuiltProgram("zrvctl"));
        return RunProgram(args, home.Environment("hidraw"));
    }
    HidrawTestBed bed;
    ScratchHome home;
};

TEST_F(ZrvctlHidraw, DevicesListsBothInterfacesWithWindowsFormIdentifiers) {
    const ProgramResult result = Zrvctl({"devices"}, home);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Looked for as parts of the output, so its order and layout may change. The input length of 8
    // counts the report id and seven data bytes.
    for (const char* expected :
         {"HID\\VID_1209&PID_0001&MI_00, HID\\VID_1209&PID_0001",
          "HID\\VID_1209&PID_0001&MI_01, HID\\VID_1209&PID_0001",
          "usage page 0xFFA0, usage 0x0001, input 8, output 0, feature 4096"}) {
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
    }
    EXPECT_NE(result.out.find(bed.NodePath(0)), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(bed.NodePath(1)), std::string::npos) << result.out;
}

TEST_F(ZrvctlHidraw, DeviceWriteThenReadGoesThroughTheFirmware) {
    // The address is decimal but the data bytes are hex: "13" is stored as 0x13, that is 19.
    ProgramResult result = Zrvctl({"device", "write", "144", "01", "13", "01", "02", "03"}, home);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(bed.Dump(144, 5), (Bytes{1, 0x13, 1, 2, 3}));
    // A second process does the reading, so the bytes cannot come from anything the first one kept
    // in memory.
    result = Zrvctl({"device", "read", "144", "5"}, home);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "01 13 01 02 03\n");
}

TEST_F(ZrvctlHidraw, NoMouseExitsTwo) {
    bed.Unplug();
    const ProgramResult result = Zrvctl({"device", "read", "144", "5"}, home);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("no mouse found"), std::string::npos) << result.err;
}

TEST_F(ZrvctlHidraw, ANodeThisUserMayNotOpenIsNamedAsSuch) {
    // Root can open a node whatever its mode, so the test means something only if zrvctl can run
    // as another user.
    if (const std::string why = WhyNotRunnableWithoutAccess(BuiltProgram("zrvctl")); !why.empty()) {
        GTEST_SKIP() << "root opens every node and zrvctl cannot run as another user: " << why;
    }
    bed.DenyAccess();
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"device", "read", "144", "5"}, 2},
        {{"device", "notify"}, 2},
        {{"devices"}, 0}, // still lists what it found
    };
    for (const Case& each : cases) {
        std::vector<std::string> argv = {BuiltProgram("zrvctl")};
        argv.insert(argv.end(), each.args.begin(), each.args.end());
        const ProgramResult result =
            RunProgram(AsUserWithoutAccess(argv), home.Environment("hidraw"));
        EXPECT_EQ(result.exitStatus, each.status) << each.args[0] << ": " << result.err;
        // Status 2 is also what a missing mouse gives, so this text is what tells the two cases
        // apart. The devices command must print it too, although it exits with 0.
        EXPECT_NE(result.err.find(MouseAccessDeniedText), std::string::npos)
            << each.args[0] << ": " << result.err;
    }
    // No feature request may have reached the mouse in any of the three runs.
    EXPECT_EQ(bed.FeatureCalls(), 0);
}

// Apply --all through hidraw and through the virtual transport, each from fresh factory
// profiles: the firmware's memory and its command log end up the same (but for the time
// stamp's value).
TEST_F(ZrvctlHidraw, ApplyAllWritesTheSameImageAsTheVirtualTransport) {
    const ProgramResult hidraw = Zrvctl({"apply", "--all", "--no-pointer"}, home);
    ASSERT_EQ(hidraw.exitStatus, 0) << hidraw.err;

    VirtualMouseProcess mouse;
    ASSERT_TRUE(mouse.Started());
    // A second home, because the first apply may have changed the profiles in the other one and
    // both runs must start alike.
    ScratchHome otherHome;
    std::vector<std::string> environment = otherHome.Environment("virtual");
    environment.push_back("ZRV_VIRTUAL_MOUSE_SOCKET=" + mouse.SocketPath().string());
    const ProgramResult virtualRun =
        RunProgram({BuiltProgram("zrvctl"), "apply", "--all", "--no-pointer"}, environment);
    ASSERT_EQ(virtualRun.exitStatus, 0) << virtualRun.err;

    const ProgramResult dump = mouse.Run({"dump", "0", "65536"});
    // 65536 bytes are the whole 64 KiB image, so a stray write outside the expected tables shows
    // up as well.
    ASSERT_EQ(dump.exitStatus, 0) << dump.err;
    Bytes virtualImage = ParseHexLine(dump.out);
    Bytes hidrawImage = bed.Dump(0, 65536);
    // The loop below writes to both images by the same index, so their sizes must agree first.
    ASSERT_EQ(virtualImage.size(), hidrawImage.size());
    for (size_t i = TimestampAddress; i < TimestampAddress + TimestampLength; ++i) {
        // The runs happen at different times, so the stamp bytes are cleared in both images before
        // comparing.
        virtualImage[i] = hidrawImage[i] = 0;
    }
    EXPECT_EQ(hidrawImage, virtualImage);
    // Two images full of zeros would also be equal; this makes sure that apply wrote something.
    EXPECT_NE(std::count(hidrawImage.begin(), hidrawImage.end(), 0), 65536) << "nothing written";

    const ProgramResult log = mouse.Run({"log"});
    std::string hidrawLog;
    for (const std::string& line : bed.Log()) {
        // The virtual mouse prints one entry per line, so the test bed's entries are joined the
        // same way. Comparing the whole text also checks the order of the commands.
        hidrawLog += line + "\n";
    }
    EXPECT_EQ(hidrawLog, log.out);
}

} // namespace
} // namespace zrv::testing
