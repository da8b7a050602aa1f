// zrvctl devices and zrvctl listen against a real virtual mouse.
#include "VirtualMouseProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace zrv {
namespace {

using testing::VirtualMouseProcess;

const std::string Zrvctl = std::string(ZRV_BIN_DIR) + "/zrvctl";

class ZrvctlDeviceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.Started()); }
    std::vector<std::string> Environment() const {
        // Every zrvctl child needs both entries: the first selects the virtual transport, the
        // second points it at this test's own server.
        return {"ZRV_HID_TRANSPORT=virtual",
                "ZRV_VIRTUAL_MOUSE_SOCKET=" + mouse.SocketPath().string()};
    }
    VirtualMouseProcess mouse;
};

TEST_F(ZrvctlDeviceCommandsTest, DevicesListsBothInterfaces) {
    const testing::ProgramResult devices = testing::RunProgram({Zrvctl, "devices"}, Environment());
    ASSERT_EQ(devices.exitStatus, 0);
    // The whole text is compared, so any change to the wording or layout of the listing shows up
    // here.
    EXPECT_EQ(devices.out,
              "virtual-mouse:0\n"
              "  ids: HID\\VID_1209&PID_0001&MI_00, HID\\VID_1209&PID_0001\n"
              "  collection: usage page 0x0001, usage 0x0002, input 5, output 0, feature 0\n"
              "virtual-mouse:1\n"
              "  ids: HID\\VID_1209&PID_0001&MI_01, HID\\VID_1209&PID_0001\n"
              "  collection: usage page 0xFFA0, usage 0x0001, input 8, output 0, feature 4096\n");
}

TEST_F(ZrvctlDeviceCommandsTest, NoDeviceExitsWithTwo) {
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    EXPECT_EQ(testing::RunProgram({Zrvctl, "devices"}, Environment()).exitStatus, 2);
    EXPECT_EQ(testing::RunProgram({Zrvctl, "listen"}, Environment()).exitStatus, 2);
    mouse.Stop();
    // With the server stopped there is nothing to connect to, and this must look the same to the
    // caller as an unplugged mouse.
    EXPECT_EQ(testing::RunProgram({Zrvctl, "devices"}, Environment()).exitStatus, 2);
}

// Reads from the pipe until `text` has appeared (or the program ends).
bool ReadUntil(int fd, std::string& output, const std::string& text) {
    char chunk[256];
    // Searches everything collected so far, so text split across two reads is found, and text
    // already present returns without reading. Output may hold more than the text on return.
    while (output.find(text) == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 20000) != 1) {
            return false;
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        output.append(chunk, static_cast<size_t>(got));
    }
    return true;
}

// The write command takes its address in decimal and its data in hex: 13 is action 19, followed by
// the three mask bytes.
TEST_F(ZrvctlDeviceCommandsTest, ListenPrintsReportsUntilInterrupted) {
    // Button 0 of profile 0 notifies the host with mask 0x030201 (report 7), written through
    // the mouse's own protocol.
    ASSERT_EQ(testing::RunProgram({Zrvctl, "device", "write", "144", "01", "13", "01", "02", "03"},
                                  Environment())
                  .exitStatus,
              0);
    auto listen = testing::StartProgram({Zrvctl, "listen"}, Environment());
    // Must stop the test on failure: the pid would be -1, and kill with -1 signals every process
    // the user may signal.
    ASSERT_GT(listen.Pid, 0);
    // The listener may still be starting: press until it prints (a press changes no state).
    std::string output;
    bool printed = false;
    for (int attempt = 0; attempt < 100 && !printed; ++attempt) {
        ASSERT_EQ(mouse.Control({"press", "0"}), 0);
        pollfd wait{listen.Output, POLLIN, 0};
        // Each attempt waits up to 200 ms for output, so a hundred attempts allow about 20 seconds
        // for the listener to start.
        if (::poll(&wait, 1, 200) == 1) {
            printed = ReadUntil(listen.Output, output, "\n");
        }
    }
    ASSERT_TRUE(printed);
    // Only the first line is compared, because several presses may already have been printed.
    EXPECT_EQ(output.substr(0, output.find('\n')), "report 7: 01 02 03 00 00 00 00");
    ::kill(listen.Pid, SIGINT);
    // The listener has to handle SIGINT and exit normally; being killed by it would give 130.
    EXPECT_EQ(testing::WaitForProgram(listen), 0);
}

} // namespace
} // namespace zrv
