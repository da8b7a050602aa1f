/*
 * Runs a pulseaudio daemon in a temporary folder and talks to it through libpulse. The server's
 * constructor forks the daemon and then queries it with short-lived clients until one gets an
 * answer; the destructor ends the process and deletes the folder. A client drives its own main
 * loop on the calling thread: a request registers a callback, and the loop turns until that
 * callback has set a flag, the connection fails or a second has passed.
 */
#include "PulseServer.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zrv::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Drops the inherited home, runtime, config and PULSE_ variables, so the user's own sound settings
// do not reach the daemon, then points the first three below `folder`.
std::vector<std::string> ServerEnvironment(const std::string& folder) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
            text.rfind("PULSE_", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0)
            entries.push_back(text);
    }
    entries.push_back("HOME=" + folder + "/home");
    entries.push_back("XDG_RUNTIME_DIR=" + folder + "/run");
    entries.push_back("XDG_CONFIG_HOME=" + folder + "/home/.config");
    return entries;
}

} // namespace

// Blocks until the connection is ready or a second has passed. On failure ready_ stays false and
// later requests return without touching the context.
PulseClient::PulseClient(const std::string& address) {
    loop_ = pa_mainloop_new();
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "zrv-test");
    // Without NOAUTOSPAWN libpulse could launch a daemon of its own when nothing listens at the
    // address.
    if (pa_context_connect(context_, address.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return;
    ready_ = run([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
}

PulseClient::~PulseClient() {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_mainloop_free(loop_);
}

// Callbacks run inside the dispatch step on this same thread, so `done` can read what they write
// without a lock.
bool PulseClient::run(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 1s;
    while (!done()) {
        // The remaining time becomes the poll timeout in microseconds; a full second is 1000000,
        // which fits an int. Zero or less returns before the poll, since a negative timeout would
        // mean waiting without limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) || left.count() <= 0)
            return false;
        if (pa_mainloop_prepare(loop_, static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0)
            return false;
    }
    return true;
}

// Cancels an operation that is given up, so its callback cannot run later.
bool PulseClient::await(pa_operation* operation, const std::function<bool()>& done) {
    // libpulse returns no operation when the request could not be made, so there is nothing to
    // wait for or release.
    if (operation == nullptr)
        return false;
    const bool finished = run(done);
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return finished;
}

std::optional<bool> PulseClient::sourceMuted(const std::string& source) {
    if (!ready_)
        return std::nullopt;
    // The callback writes into this stack object through a raw pointer. That is why await cancels
    // an unfinished operation before this method returns.
    struct Answer {
        bool done = false;
        std::optional<bool> muted;
    } answer;
    // Called with the source's details and eol 0, then once more with a nonzero eol and no
    // details. For an unknown source just the closing call comes, so `muted` stays empty and the
    // caller gets nullopt.
    auto onInfo = [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        auto* result = static_cast<Answer*>(userdata);
        if (info != nullptr)
            result->muted = info->mute != 0;
        if (eol != 0)
            result->done = true;
    };
    if (!await(pa_context_get_source_info_by_name(context_, source.c_str(), onInfo, &answer),
               [&] { return answer.done; }))
        return std::nullopt;
    return answer.muted;
}

bool PulseClient::setSourceMuted(const std::string& source, bool muted) {
    if (!ready_)
        return false;
    struct Answer {
        bool done = false;
        bool success = false;
    } answer;
    auto onDone = [](pa_context*, int success, void* userdata) {
        auto* result = static_cast<Answer*>(userdata);
        result->done = true;
        result->success = success != 0;
    };
    // The wait has to stand left of &&, because `success` means nothing until the callback has
    // run.
    return await(pa_context_set_source_mute_by_name(context_, source.c_str(), muted ? 1 : 0, onDone,
                                                    &answer),
                 [&] { return answer.done; }) &&
           answer.success;
}

std::optional<bool> QuerySourceMuted(const std::string& address, const std::string& source) {
    return PulseClient(address).sourceMuted(source);
}

PulseServer::PulseServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zrvpulse-XXXXXX").string();
    // mkdtemp writes the chosen name into the pattern, hence the mutable buffer. If it fails,
    // folder_ stays empty and pid_ stays -1, so the destructor has nothing to stop or delete.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    folder_ = pattern;
    mkdir((folder_ + "/home").c_str(), 0700);
    mkdir((folder_ + "/run").c_str(), 0700);

    // "-n" skips the default startup script, so the modules loaded at startup are the two named
    // here. The idle time of -1 keeps the daemon alive between clients.
    const std::vector<std::string> arguments = {
        "pulseaudio",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "-n",
        "--system=no",
        "--disallow-exit",
        "--use-pid-file=no",
        "--log-target=stderr",
        "--load=module-null-source source_name=" + std::string(SourceName),
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native"};
    const std::vector<std::string> environment = ServerEnvironment(folder_);
    // Both tables are built before the fork so that the child does not allocate; another thread
    // could have held the heap lock at that moment.
    std::vector<char*> argv, envp;
    for (const auto& text : arguments)
        argv.push_back(const_cast<char*>(text.c_str()));
    argv.push_back(nullptr);
    for (const auto& text : environment)
        envp.push_back(const_cast<char*>(text.c_str()));
    envp.push_back(nullptr);
    const int log = open(logFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvpe("pulseaudio", argv.data(), envp.data());
        // _exit leaves out the exit handlers and stdio buffers copied from the parent, which exit
        // would run and flush a second time.
        _exit(127);
    }
    close(log);
    if (pid_ < 0)
        return;
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && !ready_) {
        // WNOHANG returns 0 while the daemon runs and its pid once it has ended. The pid is then
        // forgotten, as stop() could otherwise signal an unrelated process that reuses it.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1; // it ended on its own; the log says why
            return;
        }
        // Either mute state proves that the server answers; an empty result means try again.
        ready_ = QuerySourceMuted(address(), SourceName).has_value();
        if (!ready_)
            std::this_thread::sleep_for(20ms);
    }
}

PulseServer::~PulseServer() {
    stop();
    if (!folder_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// Asks with SIGTERM, checks for up to five seconds, then uses SIGKILL and a blocking wait, so no
// zombie is left. Calling it again does nothing because pid_ is reset.
void PulseServer::stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
        if (Clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    ready_ = false;
}

std::optional<bool> PulseServer::sourceMuted() const {
    return QuerySourceMuted(address(), SourceName);
}

bool PulseServer::setSourceMuted(bool muted) const {
    return PulseClient(address()).setSourceMuted(SourceName, muted);
}

} // namespace zrv::testing
