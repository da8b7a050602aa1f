/*
 * Moves mute presses from the caller's thread to one worker, which tries the sound server first
 * and the ALSA capture switch only when no server answered. ToggleMute, Work and the destructor
 * share the queue and the stop flag under one mutex. Each request carries a promise that Work
 * fulfils, with the result of ToggleNow or, at shutdown, with NoDevice.
 */
#include "platform/Microphone.h"

#include "common/DebugLog.h"
#include "platform/AlsaMicrophone.h"
#include "platform/PulseMicrophone.h"

namespace zrv {

Microphone::Microphone(std::chrono::milliseconds serverBudget) : serverBudget_(serverBudget) {}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// falling asleep. A toggle already running is finished before the join returns.
Microphone::~Microphone() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable())
        worker_.join();
}

std::future<MuteToggle> Microphone::ToggleMute(StateHandler onState) {
    Request request{{}, std::move(onState)};
    // Taken before the request moves into the queue, because the promise moves with it.
    std::future<MuteToggle> outcome = request.outcome.get_future();
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(request));
        // Started on first use: a program that never toggles keeps no extra thread.
        if (!worker_.joinable())
            worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
    return outcome;
}

void Microphone::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (stopping_) {
                // The program ends: presses not yet carried out are dropped, not waited for.
                for (auto& dropped : pending_)
                    dropped.outcome.set_value(MuteToggle::NoDevice);
                pending_.clear();
                break;
            }
            request = std::move(pending_.front());
            pending_.pop_front();
        }
        // Runs without the lock, so further presses can be queued while this one waits for the
        // sound server.
        request.outcome.set_value(ToggleNow(request.onState));
    }
    // Destroyed on the worker, the one thread that uses the connection.
    pulse_.reset();
}

MuteToggle Microphone::ToggleNow(const StateHandler& onState) {
    if (!pulse_)
        pulse_ = std::make_unique<PulseMicrophone>(serverBudget_);
    switch (pulse_->Toggle()) {
    case PulseMicrophone::Result::Toggled:
        if (onState)
            onState(pulse_->NowMuted());
        return MuteToggle::PulseToggled;
    case PulseMicrophone::Result::NoSource:
        DebugLog("microphone: the sound server has no default recording device");
        return MuteToggle::NoDevice;
    case PulseMicrophone::Result::NoServer:
        break;
    }
    if (ToggleAlsaCaptureSwitch())
        return MuteToggle::AlsaToggled;
    DebugLog("microphone: no sound server and no capture switch");
    return MuteToggle::NoDevice;
}

} // namespace zrv
