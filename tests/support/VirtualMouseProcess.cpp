/*
 * Starts the virtual mouse server in a temporary folder and probes its socket until it accepts a
 * connection. The same socket path goes to the server and to later control commands through one
 * environment variable, which ties them together. The destructor stops the server before it
 * deletes the folder.
 */
#include "VirtualMouseProcess.h"

#include "device/VirtualMouseSocket.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zrv::testing {

namespace {

const std::string VirtualMouseProgram = BuiltProgram("zrv-virtual-mouse");

// How often and how long to look for the freshly started server; it normally answers at the
// first or second try.
constexpr int ReadyAttempts = 1000;
// 1000 attempts with 10 ms between them allow about ten seconds of pauses, plus the time the
// connection attempts take.
constexpr std::chrono::milliseconds ReadyPause{10};

} // namespace

VirtualMouseProcess::VirtualMouseProcess(std::filesystem::path stateFile) {
    char pattern[] = "/tmp/zrv-vmouse-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return;
    }
    folder_ = pattern;
    socket_ = folder_ / "socket";
    // A caller's own state file may lie outside the folder and so survive this object, which lets
    // a later server load it again.
    state_ = stateFile.empty() ? folder_ / "state" : stateFile;
    server_ = StartProgram({VirtualMouseProgram, "serve", "--state", state_.string()},
                           {"ZRV_VIRTUAL_MOUSE_SOCKET=" + socket_.string()});
    if (server_.Pid < 0) {
        return;
    }
    // Ready once the socket accepts; give up if the server ended (e.g. a refused state file).
    for (int attempt = 0; attempt < ReadyAttempts; ++attempt) {
        int error = 0;
        const int fd = vmouse::Connect(socket_, 1000, error);
        if (fd >= 0) {
            ::close(fd);
            started_ = true;
            return;
        }
        int status = 0;
        if (::waitpid(server_.Pid, &status, WNOHANG) == server_.Pid) {
            // The waitpid above has already collected the process, so the pid is cleared first;
            // WaitForProgram then just closes the output pipe.
            server_.Pid = -1;
            WaitForProgram(server_);
            return;
        }
        // If the attempts run out, started_ stays false but the server keeps its pid, and the
        // destructor still stops it.
        std::this_thread::sleep_for(ReadyPause);
    }
}

VirtualMouseProcess::~VirtualMouseProcess() {
    Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

void VirtualMouseProcess::Stop() {
    StopProgram(server_);
    started_ = false;
}

void VirtualMouseProcess::Kill() {
    if (server_.Pid > 0) {
        ::kill(server_.Pid, SIGKILL);
        // Collects the killed process and resets the pid, so the Stop in the destructor sends no
        // further signal.
        WaitForProgram(server_);
    }
    started_ = false;
}

ProgramResult VirtualMouseProcess::Run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{VirtualMouseProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    // This entry replaces an inherited one of the same name, so the command reaches this server
    // even when the test's environment names another socket.
    return RunProgram(argv, {"ZRV_VIRTUAL_MOUSE_SOCKET=" + socket_.string()});
}

int VirtualMouseProcess::Control(const std::vector<std::string>& args, std::string* output) const {
    ProgramResult result = Run(args);
    // Callers that pass null want just the exit status. The program's error text is dropped in
    // both cases.
    if (output != nullptr) {
        *output = std::move(result.out);
    }
    return result.exitStatus;
}

} // namespace zrv::testing
