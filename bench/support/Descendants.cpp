/*
 * Starts programs as child processes and sees to it that they end and are reaped. Spawn hands out
 * a pid, and End takes one back: it asks with SIGTERM, then forces with SIGKILL. EndChildrenExcept
 * does this for the children found in /proc, so no list of started programs is kept here. Orphaned
 * grandchildren show up among them only once AdoptOrphans has made this process their subreaper.
 */
#include "Descendants.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zrv::bench {

namespace {

using namespace std::chrono_literals;

// Polls every 5 ms, since waitpid has no time limit of its own. A result of 0 means still running;
// a negative one, such as for a pid already reaped, counts as ended.
bool Reaped(pid_t pid, std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = waitpid(pid, nullptr, WNOHANG);
        if (done == pid || done < 0)
            return true;
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace

std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    const std::string self = std::to_string(getpid());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("PPid:", 0) == 0) {
                // The search starts at 5, just past "PPid:", so "PPid:\t42" is compared as "42".
                if (line.substr(line.find_first_not_of(" \t", 5)) == self)
                    children.push_back(std::stoi(name));
                break;
            }
        }
    }
    return children;
}

bool AdoptOrphans() {
    return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

pid_t Spawn(const std::vector<std::string>& argv,
            const std::map<std::string, std::string>& environment, const std::string& logFile) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment)
        entries.push_back(name + "=" + value);
    // These arrays point into argv and entries, so entries must be complete before the first
    // pointer is taken: growing it could move the strings.
    std::vector<char*> args, env;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    for (std::string& entry : entries)
        env.push_back(entry.data());
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(logFile.empty() ? "/dev/null" : logFile.c_str(),
                             O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // execve does not search PATH, so the first argument has to be a usable path. _exit leaves
        // the parent's copied stdio buffers unflushed if the start fails.
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    // kill would take 0 or -1 as a whole group of processes, and -1 is what Spawn returns when
    // fork fails.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (!Reaped(pid, 2000ms)) {
        // SIGKILL cannot be caught or ignored, so the wait that follows may block.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void EndChildrenExcept(const std::vector<pid_t>& keep) {
    // An ended child may have left orphans of its own, which come here in turn.
    for (int pass = 0; pass < 5; ++pass) {
        bool ended = false;
        for (pid_t child : Children()) {
            if (std::find(keep.begin(), keep.end(), child) == keep.end()) {
                End(child);
                ended = true;
            }
        }
        if (!ended)
            return;
    }
}

std::map<std::string, std::string> CurrentEnvironment() {
    std::map<std::string, std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign only: "A=b=c" becomes A with the value "b=c".
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            result[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return result;
}

} // namespace zrv::bench
