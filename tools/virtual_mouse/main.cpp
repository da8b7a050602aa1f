// zrv-virtual-mouse: a software model of the mouse's firmware on a Unix socket, and the
// commands that control it.
#include "VirtualMouseModel.h"
#include "VirtualMouseServer.h"

#include "common/InfoOptions.h"
#include "device/VirtualMouseProtocol.h"
#include "device/VirtualMouseSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace zrv::vmouse;
using Args = std::vector<std::string>;

// The first argument picks one of two roles. With serve, this process loads the model, binds the
// socket and stays in the server's Run until that returns; the control commands are short-lived
// clients that open a Control connection, send one request frame and turn the answer into an exit
// status. Both roles get the socket path from SocketPath, so they meet only when it resolves to
// the same path for both. Simple requests pass through WithNumbers and Simple, while Dump and Log
// read their longer answers themselves. Words are checked before a connection is opened, so a
// mistyped command leaves the server untouched.
constexpr char Usage[] =
    "usage: zrv-virtual-mouse COMMAND [ARGS...]\n"
    "\n"
    "  serve [--state FILE]   model the mouse on $ZRV_VIRTUAL_MOUSE_SOCKET\n"
    "                         (default <runtime dir>/zrv/virtual-mouse); the memory is kept\n"
    "                         in FILE (default: the socket path with \".state\" added)\n"
    "  dump ADDR LEN          print LEN bytes of memory from ADDR in hex\n"
    "  log                    print every command received since start\n"
    "  press J                press button J of the active profile\n"
    "  unplug [AFTER] | plug  take the mouse away (after AFTER more feature calls) or\n"
    "                         bring it back\n"
    "  fail-next N ERRNO [AFTER]\n"
    "                         make the next N feature calls (after AFTER more that succeed)\n"
    "                         fail with ERRNO\n"
    "  delay MS               make every feature call take MS milliseconds\n"
    "\n"
    "  --help | --version     print this text, or the version\n"
    "\n"
    "Numbers are decimal or 0x-hex.\n";

// Decimal or 0x-hex, the whole word, at most max.
std::optional<uint32_t> ParseNumber(const std::string& word, uint32_t max) {
    // strtoull accepts a sign and wraps a negative number round to a huge unsigned one, so signs
    // are refused before it runs.
    if (word.empty() || word[0] == '-' || word[0] == '+') {
        return std::nullopt;
    }
    // A bare "0x" is too short to count as hex; it is parsed as decimal, stops at the x and is
    // refused. Base 10 for the rest means a leading zero is not octal: "010" is 10.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    // strtoull sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good word fail.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, hex ? 16 : 10);
    // The limit is tested on the wide value, before the cast: 0x100000000 is refused here instead
    // of being cut down to 0. The end pointer catches words without digits and trailing text such
    // as "12a".
    if (errno != 0 || end == word.c_str() || *end != '\0' || value > max) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zrv-virtual-mouse: %s\n", message.c_str());
    return 1;
}

int Serve(const Args& args) {
    std::string stateFile;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --state at the end with no file after it falls to the else branch and is refused. When
        // it is given twice, the last file counts.
        if (args[i] == "--state" && i + 1 < args.size()) {
            stateFile = args[++i];
        } else {
            return Fail("unknown argument to serve: " + args[i]);
        }
    }
    std::string error;
    const std::filesystem::path socket = SocketPath(error);
    if (socket.empty()) {
        return Fail(error);
    }
    if (stateFile.empty()) {
        stateFile = socket.string() + ".state";
    }
    // The model is declared before the server, which keeps a reference to it, so the server is
    // destroyed first. Loading the state ahead of Listen means no client can reach a model that
    // does not have its memory yet.
    VirtualMouseModel model(stateFile);
    if (!model.LoadState(error)) {
        return Fail(error);
    }
    VirtualMouseServer server(model);
    if (!server.Listen(socket, error)) {
        return Fail(error);
    }
    std::printf("zrv-virtual-mouse: serving %s, state %s\n", socket.c_str(), stateFile.c_str());
    // Into a pipe or file stdout is fully buffered, and Run blocks; without the flush a script
    // waiting for this line would not see it. It is printed after Listen, so the socket is bound
    // by then.
    std::fflush(stdout);
    return server.Run();
}

// One connection to a running server, for the control commands.
class Control {
public:
    // A failed connection leaves fd_ at -1 and the reason in message_, so callers test Connected
    // before they ask anything.
    Control() {
        std::string error;
        const std::filesystem::path socket = SocketPath(error);
        int connectError = 0;
        fd_ = socket.empty() ? -1 : Connect(socket, 30000, connectError);
        if (fd_ < 0) {
            message_ = socket.empty() ? error
                                      : "no virtual mouse is serving " + socket.string() + " (" +
                                            std::strerror(connectError) + ")";
        }
    }
    ~Control() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool Connected() const { return fd_ >= 0; }
    const std::string& Message() const { return message_; }

    // Sends a request and receives one answer frame; false with a message on failure.
    bool Ask(const FrameWriter& request, std::vector<uint8_t>& answer) {
        // True means only that a frame came back. A refusal by the server is also an answer, and
        // the caller has to decode it.
        const int error = SendFrame(fd_, request.Body());
        if (error != 0 || ReceiveFrame(fd_, answer) != 0) {
            message_ = "the virtual mouse did not answer";
            return false;
        }
        return true;
    }
    // For answers that span several frames: Ask fetches the first, this one each frame after it.
    bool Receive(std::vector<uint8_t>& answer) {
        if (ReceiveFrame(fd_, answer) != 0) {
            message_ = "the virtual mouse did not answer";
            return false;
        }
        return true;
    }

private:
    int fd_ = -1;
    std::string message_;
};

// Results are errno values, with 0 for success; 22, for example, prints "Invalid argument" on
// Linux.
int ReportResult(uint32_t result) {
    if (result == 0) {
        return 0;
    }
    return Fail(std::string("the virtual mouse refused: ") +
                std::strerror(static_cast<int>(result)));
}

// Requests that answer with a plain result.
int Simple(const FrameWriter& request) {
    Control control;
    std::vector<uint8_t> answer;
    // The short circuit keeps Ask off a descriptor of -1, and Message then still holds the
    // constructor's reason.
    if (!control.Connected() || !control.Ask(request, answer)) {
        return Fail(control.Message());
    }
    FrameReader reader(answer);
    if (reader.Type() != Message::Result) {
        return Fail("unexpected answer");
    }
    return ReportResult(reader.U32());
}

int Dump(const Args& args) {
    // A wrong number of words yields nullopt without touching args[0] or args[1], so the test
    // below covers both mistakes.
    const auto address = args.size() == 2 ? ParseNumber(args[0], 0xFFFF) : std::nullopt;
    const auto length = args.size() == 2 ? ParseNumber(args[1], 0x10000) : std::nullopt;
    // The sum is at most 0xFFFF + 0x10000 = 0x1FFFF, so it cannot wrap in 32 bits. "dump 0xFFFF 1"
    // ends exactly at 65536 and passes; "dump 0xFFFF 2" is refused.
    if (!address || !length || *address + *length > MemorySize) {
        return Fail("usage: dump ADDR LEN (inside the 65536 bytes of memory)");
    }
    Control control;
    std::vector<uint8_t> answer;
    if (!control.Connected() ||
        !control.Ask(FrameWriter(Message::Dump).U32(*address).U32(*length), answer)) {
        return Fail(control.Message());
    }
    FrameReader reader(answer);
    if (reader.Type() != Message::Report) {
        return Fail("unexpected answer");
    }
    // The reader moves through the frame as it is read, so the result has to be taken before the
    // bytes.
    const uint32_t result = reader.U32();
    const std::vector<uint8_t> bytes = reader.Bytes();
    if (result != 0) {
        return ReportResult(result);
    }
    std::string line;
    for (uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, line.empty() ? "%02x" : " %02x", byte);
        line += hex;
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

int Log(const Args& args) {
    if (!args.empty()) {
        return Fail("usage: log");
    }
    Control control;
    std::vector<uint8_t> answer;
    if (!control.Connected() || !control.Ask(FrameWriter(Message::Log), answer)) {
        return Fail(control.Message());
    }
    // Each Text frame holds one log line and a Result frame ends the list. Ask has already
    // received the first frame, so the loop decodes before it receives; an empty log can be a
    // Result straight away.
    for (;;) {
        FrameReader reader(answer);
        const auto type = reader.Type();
        if (type == Message::Result) {
            return ReportResult(reader.U32());
        }
        if (type != Message::Text) {
            return Fail("unexpected answer");
        }
        // Steps over the number that stands before the text in the frame; it is not printed.
        reader.U32();
        std::printf("%s\n", reader.Text().c_str());
        if (!control.Receive(answer)) {
            return Fail(control.Message());
        }
    }
}

// A request of `type` carrying the words as numbers, of which there are from `fewest` to
// `most`.
int WithNumbers(const Args& args, size_t fewest, size_t most, const char* usage, Message type) {
    // Nothing is sent until every word has parsed. The frame carries just the numbers given, so an
    // omitted AFTER is absent from it: "unplug" sends none, "unplug 3" sends one.
    FrameWriter request(type);
    if (args.size() < fewest || args.size() > most) {
        return Fail(std::string("usage: ") + usage);
    }
    for (const std::string& word : args) {
        const auto value = ParseNumber(word, 0xFFFFFFFFu);
        if (!value) {
            return Fail(std::string("not a number: ") + word + "\nusage: " + usage);
        }
        request.U32(*value);
    }
    return Simple(request);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(Usage, stderr);
        return 1;
    }
    const std::string command = argv[1];
    const Args args(argv + 2, argv + argc);
    // Help is looked for ahead of the command, so "serve --help" prints the text and starts no
    // server.
    for (const std::string& word : args) {
        if (word == "--help" || word == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (command == "--version") {
        zrv::PrintVersion("zrv-virtual-mouse");
        return 0;
    }
    if (command == "serve") {
        return Serve(args);
    }
    if (command == "dump") {
        return Dump(args);
    }
    if (command == "log") {
        return Log(args);
    }
    if (command == "press") {
        return WithNumbers(args, 1, 1, "press J", Message::Press);
    }
    if (command == "unplug") {
        return WithNumbers(args, 0, 1, "unplug [AFTER]", Message::Unplug);
    }
    if (command == "plug") {
        return WithNumbers(args, 0, 0, "plug", Message::Plug);
    }
    if (command == "fail-next") {
        // WithNumbers would let any 32-bit number through, so ERRNO gets its own range here. A
        // word that is not a number counts as 0 and gets the same message. The range is not
        // enforced when N is 0: "fail-next 0 0" is sent, "fail-next 3 0" is refused.
        if (args.size() >= 2 && ParseNumber(args[0], 0xFFFFFFFFu).value_or(0) > 0 &&
            ParseNumber(args[1], 4095).value_or(0) == 0) {
            return Fail("ERRNO must be an error number from 1 to 4095");
        }
        return WithNumbers(args, 2, 3, "fail-next N ERRNO [AFTER]", Message::FailNext);
    }
    if (command == "delay") {
        return WithNumbers(args, 1, 1, "delay MS", Message::Delay);
    }
    std::fprintf(stderr, "zrv-virtual-mouse: unknown command '%s'\n", command.c_str());
    std::fputs(Usage, stderr);
    return 1;
}
