/*
 * Launches programs with posix_spawn and hands back their output and exit status. Foreground and
 * background runs share one path: a close-on-exec pipe is made, the child is spawned with the
 * pipe's write end as its output, and the parent closes its own copy of that end. A foreground run
 * drains both pipes before it waits, while a background run leaves the read end with the caller
 * until the wait or stop call closes it.
 */
#include "ProgramRunner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zrv::testing {

namespace {

// The pointers borrow the strings' own buffers, so `texts` must outlive the result and stay
// unchanged. The closing null ends the list for the exec family.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// "A=1" gives "A". An entry without '=' is its own name, because substr then takes the whole text.
std::string EntryName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// The current environment without the names `extra` sets, then `extra`.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string current(*entry);
        bool replaced = false;
        for (const std::string& added : extra) {
            replaced = replaced || EntryName(added) == EntryName(current);
        }
        if (!replaced) {
            entries.push_back(current);
        }
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// Starts `argv` with stdout and stderr on the given descriptors (-1 = inherited).
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment,
            int outFd, int errFd) {
    // Without arguments there is no program path; -1 is also the answer when the spawn fails, so
    // callers test one value.
    if (argv.empty()) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) {
        // The pipe descriptors are close-on-exec, but the copy dup2 makes is not: the child keeps
        // its stdout and loses the original.
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    }
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    }
    // Kept in a named local because envp points into it until posix_spawn has returned.
    const std::vector<std::string> environment = Environment(extraEnvironment);
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = -1;
    // posix_spawn returns its error number and does not search PATH, so args[0] has to be a usable
    // path. After a failure pid has no defined value, hence the reset.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A program ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads both pipes to their end without letting either fill up.
void DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // poll skips negative descriptors and reports no events for them, so a finished pipe
            // stays in its slot while the other is still read.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            // A hang-up also counts as an event here; the read then returns the remaining bytes or
            // 0 for the end.
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

std::string BuiltProgram(const std::string& name) {
    return std::string(ZRV_BIN_DIR) + "/" + name;
}

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extraEnvironment) {
    ProgramResult result;
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        return result;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    const pid_t pid = Spawn(argv, extraEnvironment, outPipe[1], errPipe[1]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends must be closed by now, or the drain would never see the end of
    // either pipe.
    if (pid > 0) {
        // Draining comes before waiting: a child blocked on a full pipe would never exit.
        DrainPipes(outPipe[0], errPipe[0], result.out, result.err);
        result.exitStatus = WaitFor(pid);
    } else {
        result.err = "cannot start " + (argv.empty() ? std::string("(nothing)") : argv[0]);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return result;
}

BackgroundProgram StartProgram(const std::vector<std::string>& argv,
                               const std::vector<std::string>& extraEnvironment) {
    BackgroundProgram started;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return started;
    }
    started.Pid = Spawn(argv, extraEnvironment, pipeFds[1], -1);
    ::close(pipeFds[1]);
    if (started.Pid > 0) {
        started.Output = pipeFds[0];
    } else {
        ::close(pipeFds[0]);
    }
    return started;
}

int WaitForProgram(BackgroundProgram& program) {
    // Closing the read end first keeps a program that is still writing from blocking on a full
    // pipe while it is waited for.
    if (program.Output >= 0) {
        ::close(program.Output);
        program.Output = -1;
    }
    const int status = program.Pid > 0 ? WaitFor(program.Pid) : -1;
    // A second call finds no pid and returns -1 instead of waiting for a process already
    // collected.
    program.Pid = -1;
    return status;
}

void StopProgram(BackgroundProgram& program) {
    // The guard matters because kill with -1 would signal every process the user may signal.
    if (program.Pid > 0) {
        ::kill(program.Pid, SIGTERM);
    }
    WaitForProgram(program);
}

} // namespace zrv::testing
