/*
 * Mutes or unmutes the sound server's default source by reading its state and sending the
 * opposite. Toggle sets one deadline, makes sure a connection exists through Connect, and lets
 * TryToggle run the two server calls. The callbacks write into local structs of TryToggle while
 * Await drives the main loop on the calling thread. The connection is kept after success or a
 * missing source and dropped when the attempt is lost.
 */
#include "platform/PulseMicrophone.h"

#include "common/DebugLog.h"

#include "platform/SoundLibraries.h"

namespace zrv {
namespace {

// The server's own alias for whatever source is currently the default.
constexpr const char* DefaultSourceName = "@DEFAULT_SOURCE@";

// Lives on the stack of TryToggle, so the lookup must be finished or cancelled before that method
// returns.
struct SourceQuery {
    bool done = false;
    bool found = false;
    bool muted = false;
    uint32_t index = 0;
};

// libpulse calls this for the source with eol 0 and again with a null info and a nonzero eol at
// the end. An error gives only the latter, so done without found means there was no source.
void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    if (info != nullptr) {
        query->found = true;
        query->muted = info->mute != 0;
        query->index = info->index;
    }
    if (eol != 0)
        query->done = true;
}

struct Completion {
    bool done = false;
    bool success = false;
};

void OnSuccess(pa_context*, int success, void* userdata) {
    auto* completion = static_cast<Completion*>(userdata);
    completion->done = true;
    completion->success = success != 0;
}

// Rounds up, so 0.3 ms left still counts as 1 and 0 means the deadline has passed.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

PulseMicrophone::PulseMicrophone(std::chrono::milliseconds budget)
    : budget_(budget), pa_(PulseLibrary()) {}

PulseMicrophone::~PulseMicrophone() {
    Disconnect();
}

PulseMicrophone::Result PulseMicrophone::Toggle() {
    // Both attempts share this deadline: a reconnect gets only the time the first attempt left
    // over.
    const Deadline deadline = std::chrono::steady_clock::now() + budget_;
    // Noted before Connect, because only a connection kept from an earlier toggle justifies a
    // second attempt; a fresh one that fails is not retried.
    const bool wasConnected = ContextReady();
    Attempt attempt = Connect(deadline) ? TryToggle(deadline) : Attempt::Lost;
    if (attempt == Attempt::Lost && wasConnected) {
        // The kept connection may belong to a server that has restarted since.
        Disconnect();
        attempt = Connect(deadline) ? TryToggle(deadline) : Attempt::Lost;
    }
    switch (attempt) {
    case Attempt::Toggled:
        return Result::Toggled;
    case Attempt::NoSource:
        return Result::NoSource;
    case Attempt::Lost:
        break;
    }
    Disconnect();
    return Result::NoServer;
}

PulseMicrophone::Attempt PulseMicrophone::TryToggle(Deadline deadline) {
    SourceQuery query;
    pa_operation* lookup =
        pa_->context_get_source_info_by_name(context_, DefaultSourceName, OnSourceInfo, &query);
    if (lookup == nullptr || !Await(
                                 lookup, [&] { return query.done; }, deadline))
        return Attempt::Lost;
    if (!query.found)
        return Attempt::NoSource;

    Completion completion;
    // Addresses the source by the index just looked up, so a change of default between the two
    // calls cannot send the new state to a different source.
    pa_operation* change = pa_->context_set_source_mute_by_index(
        context_, query.index, query.muted ? 0 : 1, OnSuccess, &completion);
    if (change == nullptr || !Await(
                                 change, [&] { return completion.done; }, deadline))
        return Attempt::Lost;
    // A source that vanished between the two calls counts as no device.
    if (!completion.success)
        return Attempt::NoSource;
    // Derived from the state read above instead of asking the server again: an unmuted source was
    // sent 1 and is now muted.
    nowMuted_ = !query.muted;
    return Attempt::Toggled;
}

bool PulseMicrophone::Connect(Deadline deadline) {
    if (ContextReady())
        return true;
    // Frees what is left of a broken connection before the pointers are overwritten below.
    Disconnect();
    if (pa_ == nullptr)
        return false; // no libpulse on this system: as no sound server
    loop_ = pa_->mainloop_new();
    context_ = pa_->context_new(pa_->mainloop_get_api(loop_), "zrv");
    // Never start a sound server just to mute a microphone.
    if (context_ == nullptr ||
        pa_->context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Disconnect();
        return false;
    }
    // No operation is pending while connecting, so the context state itself is polled.
    const bool ready = Await(
        nullptr, [&] { return pa_->context_get_state(context_) == PA_CONTEXT_READY; }, deadline);
    if (!ready) {
        // State and error text are read before Disconnect releases the context they come from. A
        // context still good at this point did not fail but ran out of time or loop steps.
        const bool failed = !PA_CONTEXT_IS_GOOD(pa_->context_get_state(context_));
        DebugLog("microphone: no sound server: %s",
                 failed ? pa_->strerror(pa_->context_errno(context_)) : "no answer in time");
        Disconnect();
    }
    return ready;
}

void PulseMicrophone::Disconnect() {
    // The context goes first because it works through the API of the loop freed after it. Nulling
    // both pointers makes repeated calls harmless.
    if (context_ != nullptr) {
        pa_->context_disconnect(context_);
        pa_->context_unref(context_);
        context_ = nullptr;
    }
    if (loop_ != nullptr) {
        pa_->mainloop_free(loop_);
        loop_ = nullptr;
    }
}

bool PulseMicrophone::ContextReady() const {
    return context_ != nullptr && pa_->context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseMicrophone::Await(pa_operation* operation, const std::function<bool()>& done,
                            Deadline deadline) {
    if (context_ == nullptr)
        return false;
    bool finished = false;
    for (;;) {
        // Tested ahead of the connection state and the time, so an answer delivered by the last
        // dispatch counts even if the deadline has passed meanwhile.
        if (done()) {
            finished = true;
            break;
        }
        const pa_context_state_t state = pa_->context_get_state(context_);
        if (!PA_CONTEXT_IS_GOOD(state))
            break;
        const int waitMs = RemainingMs(deadline);
        // The prepare call takes microseconds: 250 ms left becomes 250000.
        if (waitMs == 0 || pa_->mainloop_prepare(loop_, waitMs * 1000) < 0 ||
            pa_->mainloop_poll(loop_) < 0 || pa_->mainloop_dispatch(loop_) < 0)
            break;
    }
    // The operation's reference is dropped here whether it finished or not, so TryToggle must not
    // use the operation after Await.
    if (operation != nullptr) {
        if (!finished)
            pa_->operation_cancel(operation);
        pa_->operation_unref(operation);
    }
    return finished;
}

} // namespace zrv
