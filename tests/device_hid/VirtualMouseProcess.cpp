/*
 * Runs child programs for the tests and keeps one virtual mouse server alive per
 * VirtualMouseProcess. Spawn starts every child, with the caller's extra environment entries
 * added, and WaitFor reaps it and turns its end into one number. RunProgram collects a child's
 * output through a pipe until it ends, while StartProgram hands pipe and pid to the caller, who
 * must finish with WaitForProgram. The server's private socket path goes to both the server and
 * its control commands through the same environment variable, which ties them together.
 */
#include "VirtualMouseProcess.h"

#include "device/VirtualMouseSocket.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zrv::testing {

namespace {

const std::string VirtualMouseProgram = std::string(ZRV_BIN_DIR) + "/zrv-virtual-mouse";

// The pointers borrow from program and args, so both must outlive the spawn. The closing null
// marks the end of the list.
std::vector<char*> MakeArgv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnvironment, int outputFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        // The duplicate on standard output does not inherit close-on-exec, so it survives in the
        // child while the original pipe ends are closed there.
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    // Kept in a local because envp points into these strings until posix_spawn has returned.
    const std::vector<std::string> environment = Environment(extraEnvironment);
    std::vector<char*> envp;
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);
    std::vector<char*> argv = MakeArgv(program, args);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives 128 plus the signal number, so SIGTERM (15) reads as 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment, std::string* output) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = Spawn(program, args, extraEnvironment, pipeFds[1]);
    ::close(pipeFds[1]);
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    // Drained before waiting for the child: one that writes more than the pipe holds would block
    // and never exit. End of file arrives only because the parent's own write end was closed
    // above.
    while ((got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) {
            text.append(chunk, static_cast<size_t>(got));
        }
    }
    ::close(pipeFds[0]);
    if (pid < 0) {
        return -1;
    }
    if (output != nullptr) {
        *output = text;
    }
    return WaitFor(pid);
}

BackgroundProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& extraEnvironment) {
    BackgroundProgram started;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return started;
    }
    started.Pid = Spawn(program, args, extraEnvironment, pipeFds[1]);
    ::close(pipeFds[1]);
    started.Output = pipeFds[0];
    return started;
}

int WaitForProgram(BackgroundProgram& program) {
    // Closing the read end first means a child that is still writing gets an error instead of
    // blocking on a full pipe while it is waited for.
    if (program.Output >= 0) {
        ::close(program.Output);
        program.Output = -1;
    }
    const int status = program.Pid > 0 ? WaitFor(program.Pid) : -1;
    // With the pid reset, a second call returns -1 and does not wait for a process already reaped.
    program.Pid = -1;
    return status;
}

VirtualMouseProcess::VirtualMouseProcess(std::filesystem::path stateFile) {
    char pattern[] = "/tmp/zrv-vmouse-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return;
    }
    folder_ = pattern;
    socket_ = folder_ / "socket";
    // A state file passed in by the caller is not placed in folder_, so it can outlive this object
    // and be inspected or served again.
    state_ = stateFile.empty() ? folder_ / "state" : stateFile;
    pid_ = Spawn(VirtualMouseProgram, {"serve", "--state", state_.string()},
                 {"ZRV_VIRTUAL_MOUSE_SOCKET=" + socket_.string()}, -1);
    if (pid_ < 0) {
        return;
    }
    // Ready once the socket accepts; give up if the server ended (e.g. a refused state file).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int error = 0;
        const int fd = vmouse::Connect(socket_, 1000, error);
        if (fd >= 0) {
            ::close(fd);
            started_ = true;
            return;
        }
        int status = 0;
        // This call already reaps the server, so the pid must be forgotten or Stop would signal a
        // number that may belong to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

VirtualMouseProcess::~VirtualMouseProcess() {
    // The server has to be gone before its folder is removed, as it may still be using the socket
    // and state file.
    Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}

void VirtualMouseProcess::Stop() {
    // Makes repeated calls harmless: a test may call Stop itself and the destructor calls it
    // again.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        WaitFor(pid_);
        pid_ = -1;
    }
    started_ = false;
}

int VirtualMouseProcess::Control(const std::vector<std::string>& args, std::string* output) const {
    return RunProgram(VirtualMouseProgram, args, {"ZRV_VIRTUAL_MOUSE_SOCKET=" + socket_.string()},
                      output);
}

} // namespace zrv::testing
