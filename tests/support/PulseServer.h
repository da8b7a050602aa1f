// A private PulseAudio server for tests: one null source "testmic" (the default source),
// reachable only through its own socket in a temporary folder, ended with the object.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

struct pa_mainloop;
struct pa_context;
struct pa_operation;

namespace zrv::testing {

class PulseServer {
public:
    static constexpr const char* SourceName = "testmic";

    // Starts the server and waits (bounded) until it answers; see running().
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return ready_; }
    // The value for PULSE_SERVER that reaches this server: "unix:<folder>/native".
    std::string address() const { return "unix:" + folder_ + "/native"; }
    // The temporary folder (HOME and XDG_RUNTIME_DIR of the server live below it).
    const std::string& folder() const { return folder_; }
    // Where the server writes its log.
    std::string logFile() const { return folder_ + "/server.log"; }

    // Mute state of the test source, asked directly from the server; empty when it does not
    // answer within a second.
    std::optional<bool> sourceMuted() const;
    bool setSourceMuted(bool muted) const;

private:
    void stop();

    std::string folder_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// A lasting client connection to a server, for repeated questions (benchmarks). Every
// call waits at most a second.
class PulseClient {
public:
    explicit PulseClient(const std::string& address);
    ~PulseClient();
    PulseClient(const PulseClient&) = delete;
    PulseClient& operator=(const PulseClient&) = delete;

    bool ready() const { return ready_; }
    std::optional<bool> sourceMuted(const std::string& source);
    bool setSourceMuted(const std::string& source, bool muted);

private:
    bool run(const std::function<bool()>& done);
    bool await(pa_operation* operation, const std::function<bool()>& done);

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool ready_ = false;
};

// Mute state of `source` on the server at `address` (libpulse, bounded wait).
std::optional<bool> QuerySourceMuted(const std::string& address, const std::string& source);

} // namespace zrv::testing
