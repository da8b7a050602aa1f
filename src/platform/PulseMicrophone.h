// Mute toggle of the sound server's default source through libpulse.
#pragma once

#include <chrono>
#include <functional>

struct pa_mainloop;
struct pa_context;
struct pa_operation;

namespace zrv {
struct PulseFunctions;
}

namespace zrv {

// Keeps one connection to the sound server between toggles (connecting costs more than the
// toggle itself) and reconnects when the server has gone away. Not thread-safe: one thread
// uses it. Every wait is bounded by the budget given to the constructor.
class PulseMicrophone {
public:
    enum class Result { Toggled, NoSource, NoServer };

    explicit PulseMicrophone(std::chrono::milliseconds budget);
    ~PulseMicrophone();
    PulseMicrophone(const PulseMicrophone&) = delete;
    PulseMicrophone& operator=(const PulseMicrophone&) = delete;

    Result Toggle();
    // After a toggle that worked: whether the source is muted now.
    bool NowMuted() const { return nowMuted_; }

private:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Attempt { Toggled, NoSource, Lost };

    Attempt TryToggle(Deadline deadline);
    bool Connect(Deadline deadline);
    void Disconnect();
    bool ContextReady() const;
    // Runs the server connection until `done` or the deadline; false on timeout or when the
    // connection breaks. A pending operation is cancelled when it is given up, so its
    // callback never sees the caller's state after it is gone.
    bool Await(pa_operation* operation, const std::function<bool()>& done, Deadline deadline);

    std::chrono::milliseconds budget_;
    const PulseFunctions* pa_; // libpulse, loaded by the first microphone made
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool nowMuted_ = false;
};

} // namespace zrv
