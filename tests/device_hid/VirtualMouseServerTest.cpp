// The virtual mouse's socket: malformed frames, several clients, plug events.
#include "VirtualMouseProcess.h"

#include "device/HidTypes.h"
#include "device/VirtualMouseProtocol.h"
#include "device/VirtualMouseSocket.h"
#include "device/VirtualTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zrv::vmouse {
namespace {

using testing::VirtualMouseProcess;

// Each test gets its own server, since the fixture and its mouse member are built anew for every
// test. The constructor only records failure, so SetUp is where a server that did not start fails
// the test.
class VirtualMouseServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.Started()); }
    int ConnectRaw() {
        int error = 0;
        const int fd = Connect(mouse.SocketPath(), 20000, error);
        // An EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_GE(fd, 0) << error;
        return fd;
    }
    // Whether the server still answers an ordinary request.
    bool StillServes() {
        std::vector<HidInterfaceInfo> interfaces;
        // Opens a connection of its own, so it also shows that new clients are accepted. The two
        // interfaces are the mouse and the vendor one.
        return VirtualTransport(mouse.SocketPath()).Enumerate(interfaces) == HidSuccess &&
               interfaces.size() == 2;
    }
    VirtualMouseProcess mouse;
};

// Sends raw bytes and returns the result of the server's answer (or -1), then whether the
// server hung up.
std::pair<int64_t, bool> SendRaw(int fd, const std::vector<uint8_t>& bytes) {
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::vector<uint8_t> answer;
    // Stays -1 when no frame arrives or the frame is not a result.
    int64_t result = -1;
    if (ReceiveFrame(fd, answer) == 0) {
        FrameReader reader(answer);
        if (reader.Type() == Message::Result) {
            result = reader.U32();
        }
    }
    char byte = 0;
    // recv returns 0 only when the peer has closed the connection; further data or an error counts
    // as not closed.
    const bool closed = ::recv(fd, &byte, 1, 0) == 0;
    return {result, closed};
}

TEST_F(VirtualMouseServerTest, MalformedFramesAreRefusedAndTheConnectionClosed) {
    // A frame is a four-byte length, low byte first, and then a body whose first byte is the
    // message type. "Set feature cut short" has a consistent frame length of 6, but inside it
    // announces 200 report bytes and supplies none. "Trailing bytes" adds two bytes to a request
    // that takes none.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty body", {0, 0, 0, 0}},
        {"oversized length", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"unknown message", {1, 0, 0, 0, 0x7E}},
        {"answer type as request", {5, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {"set feature cut short", {6, 0, 0, 0, 0x02, 1, 200, 0, 0, 0}},
        {"trailing bytes", {3, 0, 0, 0, 0x01, 0, 0}},
        {"fail-next without errno", {9, 0, 0, 0, 0x15, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& each : cases) {
        // A new connection per case, because the server is expected to close each one after its
        // EPROTO answer.
        const int fd = ConnectRaw();
        const auto [result, closed] = SendRaw(fd, each.bytes);
        EXPECT_EQ(result, EPROTO) << each.name;
        EXPECT_TRUE(closed) << each.name;
        ::close(fd);
    }
    EXPECT_TRUE(StillServes());
}

TEST_F(VirtualMouseServerTest, ServesAnotherClientWhileOneIsSilentMidFrame) {
    const int stalled = ConnectRaw();
    const uint8_t partial[] = {40, 0, 0, 0, 0x02}; // promises 40 bytes, sends one
    ::send(stalled, partial, sizeof partial, MSG_NOSIGNAL);
    // The stalled connection is still open here, with 39 of its 40 bytes owed. A server that read
    // one client at a time would hang on it.
    EXPECT_TRUE(StillServes());
    ::close(stalled);
}

// Sends one request frame and returns the result of its answer (-1 without one).
int64_t Ask(int fd, const FrameWriter& request) {
    std::vector<uint8_t> answer;
    // The answer is awaited before returning, so callers can rely on the request having been
    // handled. Tests use this to order steps made on different connections.
    if (SendFrame(fd, request.Body()) != 0 || ReceiveFrame(fd, answer) != 0) {
        return -1;
    }
    FrameReader reader(answer);
    return reader.Type() == Message::Result ? reader.U32() : -1;
}

// Profile 0's button 0 notifies: every press sends an input report on the vendor interface.
int64_t MakeButtonZeroNotify(int control) {
    // Report 3 with a block write of 5 bytes at address 144: one button, action 19, and the
    // parameter bytes 1, 2, 3. The resize then fills it up to report 3's 64 bytes.
    std::vector<uint8_t> tableWrite = {3, 2, 144, 0, 5, 0, 0xFA, 0xFA, 1, 19, 1, 2, 3};
    tableWrite.resize(64, 0);
    return Ask(control, FrameWriter(Message::SetFeature).U8(1).Bytes(tableWrite));
}

TEST_F(VirtualMouseServerTest, AReaderGetsAPressMadeRightAfterItsSubscription) {
    const int control = ConnectRaw();
    ASSERT_EQ(MakeButtonZeroNotify(control), 0);
    // Repeated because a gap between answering the subscription and registering the reader would
    // lose a press only now and then.
    for (int round = 0; round < 100; ++round) {
        const int reader = ConnectRaw();
        // Reader and control are separate connections, so only this answer guarantees that the
        // subscription precedes the press.
        ASSERT_EQ(Ask(reader, FrameWriter(Message::SubscribeInput).U8(1)), 0);
        ASSERT_EQ(Ask(control, FrameWriter(Message::Press).U32(0)), 0);
        std::vector<uint8_t> frame;
        ASSERT_EQ(ReceiveFrame(reader, frame), 0) << round;
        FrameReader report(frame);
        EXPECT_EQ(report.Type(), Message::InputReport);
        ::close(reader);
    }
    ::close(control);
}

TEST_F(VirtualMouseServerTest, AReaderThatStopsReadingDoesNotHoldUpPresses) {
    const int control = ConnectRaw();
    ASSERT_EQ(MakeButtonZeroNotify(control), 0);
    // Subscribes but never reads, so its undelivered reports pile up.
    const int idle = ConnectRaw();
    ASSERT_EQ(Ask(idle, FrameWriter(Message::SubscribeInput).U8(1)), 0);
    // Far more reports than its socket holds; a blocked send would stall each press.
    for (int press = 0; press < 3000; ++press) {
        ASSERT_EQ(Ask(control, FrameWriter(Message::Press).U32(0)), 0) << press;
    }
    // A reader that joins afterwards must still get its report: the idle one may lose its own but
    // not block delivery to others.
    const int reader = ConnectRaw();
    ASSERT_EQ(Ask(reader, FrameWriter(Message::SubscribeInput).U8(1)), 0);
    ASSERT_EQ(Ask(control, FrameWriter(Message::Press).U32(0)), 0);
    std::vector<uint8_t> frame;
    ASSERT_EQ(ReceiveFrame(reader, frame), 0);
    FrameReader report(frame);
    EXPECT_EQ(report.Type(), Message::InputReport);
    for (const int fd : {control, idle, reader}) {
        ::close(fd);
    }
    EXPECT_TRUE(StillServes());
}

TEST_F(VirtualMouseServerTest, PlugAndUnplugReachEventSubscribers) {
    VirtualTransport transport(mouse.SocketPath());
    uint32_t result = 0;
    auto events = transport.OpenEventSource(result);
    ASSERT_TRUE(events) << result;
    // Two sources on one transport, to show that each subscriber gets the complete sequence and
    // they do not share out the events.
    auto second = transport.OpenEventSource(result);
    ASSERT_TRUE(second) << result;
    ASSERT_EQ(mouse.Control({"unplug"}), 0);
    ASSERT_EQ(mouse.Control({"unplug"}), 0); // already gone: no second event
    ASSERT_EQ(mouse.Control({"plug"}), 0);
    for (auto* source : {events.get(), second.get()}) {
        std::vector<HidDeviceEvent> received;
        // One unplug and one plug give two events each, hence four. An event for the repeated
        // unplug would put a second Removal where Arrival is expected. ReadEvents adds to the
        // vector, so the events may come in several reads.
        while (received.size() < 4) {
            pollfd wait{source->Fd(), POLLIN, 0};
            ASSERT_EQ(::poll(&wait, 1, 20000), 1);
            ASSERT_TRUE(source->ReadEvents(received));
        }
        EXPECT_EQ(received,
                  (std::vector<HidDeviceEvent>{HidDeviceEvent::Removal, HidDeviceEvent::Change,
                                               HidDeviceEvent::Arrival, HidDeviceEvent::Change}));
    }
    mouse.Stop();
    std::vector<HidDeviceEvent> received;
    pollfd wait{events->Fd(), POLLIN, 0};
    // The closed connection also makes the descriptor readable; ReadEvents then tells the end of
    // the server from an event by returning false.
    ASSERT_EQ(::poll(&wait, 1, 20000), 1);
    EXPECT_FALSE(events->ReadEvents(received)); // the server went away
}

TEST_F(VirtualMouseServerTest, ControlCommandsCheckTheirArguments) {
    // Numbers may be decimal or 0x hex. A dump of 2 bytes at 65535 leaves the memory, and
    // fail-next needs a nonzero error unless its count is 0.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"dump", "0x10", "2"}, 0},   {{"dump", "65535", "2"}, 1}, {{"dump", "-1", "2"}, 1},
        {{"dump", "1"}, 1},           {{"press", "zz"}, 1},        {{"fail-next", "1", "0"}, 1},
        {{"fail-next", "0", "0"}, 0}, {{"delay", "0x0"}, 0},       {{"frobnicate"}, 1},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(mouse.Control(each.args), each.status) << each.args.front();
    }
    std::string output;
    ASSERT_EQ(mouse.Control({"dump", "0x10", "2"}, &output), 0);
    EXPECT_EQ(output, "00 00\n");
}

// One connection carries any number of requests; a block write reaches the state file once
// the mouse has been quiet briefly, without the server having to end.
TEST_F(VirtualMouseServerTest, ALongLivedConnectionIsServedAndTheStateFollowsWhenQuiet) {
    const int fd = ConnectRaw();
    ASSERT_GE(fd, 0);
    // One deadline covers both the fifty requests and the wait for the state file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (uint8_t round = 1; round <= 50; ++round) {
        std::vector<uint8_t> report(64, 0);
        report[0] = 3;
        report[1] = 2; // block write of one byte at 1280
        report[2] = 0x00;
        report[3] = 0x05;
        report[4] = 1;
        // Data starts at byte 8, after the id and seven header bytes. The address bytes 0x00, 0x05
        // make 0x0500 = 1280. Each round overwrites the same byte, so the final value is 50.
        report[8] = round;
        std::vector<uint8_t> answer;
        ASSERT_EQ(
            SendFrameBy(fd, FrameWriter(Message::SetFeature).U8(1).Bytes(report).Body(), deadline),
            0);
        ASSERT_EQ(ReceiveFrameBy(fd, answer, deadline), 0) << int(round);
        FrameReader reader(answer);
        ASSERT_EQ(reader.Type(), Message::Result);
        ASSERT_EQ(reader.U32(), 0u);
    }
    ::close(fd);
    // The guard only keeps a broken build from hanging the suite.
    std::vector<uint8_t> state;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(mouse.StateFile(), std::ios::binary);
        state.assign(std::istreambuf_iterator<char>(in), {});
        // The size is tested first, as the file may be missing or short when read and index 1280
        // would then be out of range. Waiting for 50 passes over a state saved during an earlier
        // round.
        if (state.size() == 65536 && state[1280] == 50) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(state.size(), 65536u);
    EXPECT_EQ(state[1280], 50);
}

// Clients that hang up just as the server is told to stop keep their threads busy while the
// server ends; it must still end cleanly (and leave no thread on freed memory).
TEST(VirtualMouseServerStop, EndsCleanlyWhileClientsComeAndGo) {
    char pattern[] = "/tmp/zrv-vmouse-stop-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    for (int round = 0; round < 5; ++round) {
        // The rounds share one state file, so later rounds also load what an earlier server left.
        // The ASAN option has an effect only in builds with AddressSanitizer, where it reports a
        // thread that touches the stack of a function that has already returned.
        testing::BackgroundProgram server =
            testing::StartProgram({testing::BuiltProgram("zrv-virtual-mouse"), "serve", "--state",
                                   (folder / "state").string()},
                                  {"ZRV_VIRTUAL_MOUSE_SOCKET=" + (folder / "socket").string(),
                                   "ASAN_OPTIONS=detect_stack_use_after_return=1"});
        ASSERT_GT(server.Pid, 0);
        char byte = 0;
        // Read byte by byte so the loop stops exactly at the line's end; it also stops if the
        // server exits without printing.
        while (::read(server.Output, &byte, 1) == 1 && byte != '\n') {
        } // the "serving" line: the socket is ready
        std::vector<int> clients;
        for (int each = 0; each < 40; ++each) {
            int error = 0;
            clients.push_back(Connect(folder / "socket", 20000, error));
        }
        ::kill(server.Pid, SIGTERM);
        // Closed only after the signal is sent, so the hang-ups coincide with the server's
        // shutdown.
        for (const int fd : clients) {
            ::close(fd);
        }
        // A crash would show as 128 plus the signal number and not 0.
        EXPECT_EQ(testing::WaitForProgram(server), 0) << round;
    }
    std::filesystem::remove_all(folder);
}

TEST(VirtualMouseServerStart, RefusesAForeignStateFile) {
    char pattern[] = "/tmp/zrv-vmouse-foreign-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path state = std::filesystem::path(pattern) / "state";
    {
        FILE* out = std::fopen(state.c_str(), "w");
        std::fputs("something else", out);
        std::fclose(out);
    }
    {
        // The server exits on the refused file, which the constructor notices while waiting for
        // the socket. The inner scope ends the object before the file is checked.
        VirtualMouseProcess mouse(state);
        EXPECT_FALSE(mouse.Started());
    }
    // "something else" is 14 bytes long, so the file was neither replaced nor extended.
    EXPECT_EQ(std::filesystem::file_size(state), 14u);
    std::filesystem::remove_all(pattern);
}

} // namespace
} // namespace zrv::vmouse
