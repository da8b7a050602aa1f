// Mute toggle of the default recording device, for the microphone-mute mouse button.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace zrv {

enum class MuteToggle {
    PulseToggled, // the sound server's default source (PulseAudio, or PipeWire's pulse server)
    AlsaToggled,  // no sound server answered: the capture switch of the default sound card
    NoDevice,     // nothing to toggle; nothing is shown and the next press tries again
};

class PulseMicrophone;

class Microphone {
public:
    // How long one toggle may wait for the sound server before it is given up.
    static constexpr std::chrono::milliseconds DefaultServerBudget{1000};

    explicit Microphone(std::chrono::milliseconds serverBudget = DefaultServerBudget);
    ~Microphone();
    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;

    // Queues one toggle and returns at once, so the caller's event loop never waits for the
    // sound system. Toggles run one after another on a worker thread that sleeps while there
    // is nothing to do. The future tells how it went; callers may ignore it. When the new
    // state is known (the sound server's source), `onState` is called with it on the worker
    // thread.
    using StateHandler = std::function<void(bool muted)>;
    std::future<MuteToggle> ToggleMute(StateHandler onState = {});

private:
    void Work();
    struct Request {
        std::promise<MuteToggle> outcome;
        StateHandler onState;
    };

    MuteToggle ToggleNow(const StateHandler& onState);

    std::chrono::milliseconds serverBudget_;
    std::unique_ptr<PulseMicrophone> pulse_; // used only by the worker
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> pending_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace zrv
