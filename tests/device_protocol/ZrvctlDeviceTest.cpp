// zrvctl device read/write/notify against the virtual mouse, and without one.
#include "VirtualMouseFixture.h"

namespace zrv::testing {
namespace {

ProgramResult Zrvctl(const std::vector<std::string>& args) {
    std::vector<std::string> argv{BuiltProgram("zrvctl"), "device"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

using ZrvctlDevice = VirtualMouseTest;

TEST_F(ZrvctlDevice, WriteThenReadPrintsLowercaseHex) {
    const ProgramResult write = Zrvctl({"write", "0x100", "0A0b", "ff", "00"});
    ASSERT_EQ(write.exitStatus, 0) << write.err;
    EXPECT_EQ(Dump(256, 4), (std::vector<uint8_t>{0x0A, 0x0B, 0xFF, 0x00}));

    const ProgramResult read = Zrvctl({"read", "256", "4"});
    ASSERT_EQ(read.exitStatus, 0) << read.err;
    EXPECT_EQ(read.out, "0a 0b ff 00\n");
    EXPECT_EQ(Log(), (std::vector<std::string>{"write 256 4", "read 256 4", "read 256 4"}));
}

TEST_F(ZrvctlDevice, NotifySendsItsValue) {
    ASSERT_EQ(Zrvctl({"notify"}).exitStatus, 0);
    ASSERT_EQ(Zrvctl({"notify", "0x3"}).exitStatus, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"notify 1 0", "notify 1 3"}));
}

TEST_F(ZrvctlDevice, BadArgumentsAreRefusedUnsent) {
    const std::vector<std::vector<std::string>> cases = {
        {"read", "67"},
        {"read", "67", "0"},
        {"read", "67", "2041"},
        {"read", "65536", "1"},
        {"read", "65535", "2"},
        {"read", "-1", "1"},
        {"read", "0x", "1"},
        {"read", "12z", "1"},
        {"write", "67"},
        {"write", "67", "abc"},
        {"write", "67", "0g"},
        {"write", "0x10000", "00"},
        {"notify", "256"},
        {"notify", "1", "2"},
        {"erase"},
        {},
    };
    for (const auto& args : cases) {
        const ProgramResult result = Zrvctl(args);
        EXPECT_EQ(result.exitStatus, 1) << ::testing::PrintToString(args);
        EXPECT_FALSE(result.err.empty()) << ::testing::PrintToString(args);
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(ZrvctlDevice, FailedCallIsReported) {
    ASSERT_EQ(Control({"fail-next", "1", "5"}).exitStatus, 0);
    const ProgramResult result = Zrvctl({"notify"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("failed"), std::string::npos) << result.err;
}

// A mouse that answers later than a call may wait, and one that goes away after the first
// call: each command fails with what happened, not with the system's words for the error.
TEST_F(ZrvctlDevice, ASilentOrVanishingMouseIsNamedAsSuch) {
    const struct {
        std::vector<std::string> fault;
        int exitStatus;
        const char* text;
    } cases[] = {
        {{"delay", "3000"}, 1, "the mouse stopped answering"},
        {{"unplug", "1"}, 2, "the mouse was disconnected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StopMouse();
        StartMouse();
        ASSERT_EQ(Control(c.fault).exitStatus, 0);
        const ProgramResult result = Zrvctl({"read", "0", "4"});
        EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
        EXPECT_NE(result.err.find(c.text), std::string::npos) << result.err;
    }
}

TEST_F(ZrvctlDevice, NoMouseIsExitStatusTwo) {
    StopMouse();
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"read", "67", "1"}, {"write", "67", "01"}, {"notify"}}) {
        const ProgramResult result = Zrvctl(args);
        EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(args);
        EXPECT_NE(result.err.find("no mouse"), std::string::npos) << result.err;
    }
}

TEST_F(ZrvctlDevice, HelpDescribesTheSubcommands) {
    const ProgramResult result = Zrvctl({"--help"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("device read ADDR LEN"), std::string::npos);
}

} // namespace
} // namespace zrv::testing
