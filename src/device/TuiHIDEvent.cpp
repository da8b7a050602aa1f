#include "device/TuiHIDEvent.h"

#include "common/DebugLog.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <exception>
#include <string_view>

namespace zrv {

// Owns the Qt objects: the start timer, the notifier on the event source and, when the
// source is lost (the virtual mouse's server went away), a timer that opens it again.
class TuiHIDEvent::Watcher {
public:
    Watcher(TuiHIDEvent& owner, std::shared_ptr<HidTransport> transport)
        : owner_(owner), transport_(std::move(transport)) {
        startTimer_.setSingleShot(true);
        startTimer_.setInterval(StartArrivalDelayMs);
        QObject::connect(&startTimer_, &QTimer::timeout, &context_,
                         [this] { Raise(owner_.OnDeviceArrival); });
        startTimer_.start();
        reopenTimer_.setInterval(1000);
        QObject::connect(&reopenTimer_, &QTimer::timeout, &context_, [this] { Reopen(); });
        // The virtual mouse's server may start later; a udev monitor that cannot be opened
        // will not open later either, so only the former is retried.
        if (!OpenSource() && std::string_view(transport_->Name()) == "virtual") {
            reopenTimer_.start();
        }
        // The device tree is reported as changed once, shortly after creation.
        QTimer::singleShot(0, &context_, [this] { Raise(owner_.OnDeviceChange); });
    }

private:
    bool OpenSource() {
        uint32_t result = 0;
        source_ = transport_->OpenEventSource(result);
        if (!source_) {
            DebugLog("device events unavailable (%s): error %u", transport_->Name(), result);
            return false;
        }
        notifier_ = std::make_unique<QSocketNotifier>(source_->Fd(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_,
                         [this] { ReadEvents(); });
        return true;
    }

    void Reopen() {
        if (OpenSource()) {
            reopenTimer_.stop();
            // The source came back with its device: it arrived.
            Raise(owner_.OnDeviceArrival);
            Raise(owner_.OnDeviceChange);
        }
    }

    void ReadEvents() {
        std::vector<HidDeviceEvent> events;
        const bool usable = source_->ReadEvents(events);
        for (HidDeviceEvent event : events) {
            switch (event) {
            case HidDeviceEvent::Arrival:
                Raise(owner_.OnDeviceArrival);
                break;
            case HidDeviceEvent::Removal:
                Raise(owner_.OnDeviceRemove);
                break;
            case HidDeviceEvent::Change:
                Raise(owner_.OnDeviceChange);
                break;
            }
        }
        if (!usable) {
            notifier_.reset();
            source_.reset();
            Raise(owner_.OnDeviceRemove);
            Raise(owner_.OnDeviceChange);
            reopenTimer_.start();
        }
    }

    // A failing handler is reported, never let into the event loop.
    void Raise(const TNotifyEvent& event) {
        if (!event) {
            return;
        }
        try {
            event(&owner_);
        } catch (const std::exception& error) {
            DebugLog("device event handler failed: %s", error.what());
        }
    }

    TuiHIDEvent& owner_;
    std::shared_ptr<HidTransport> transport_;
    QObject context_; // receiver of the connections: they end with the watcher
    QTimer startTimer_;
    QTimer reopenTimer_;
    std::unique_ptr<HidEventSource> source_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

TuiHIDEvent::TuiHIDEvent(std::shared_ptr<HidTransport> transport)
    : watcher_(std::make_unique<Watcher>(
          *this, transport ? std::move(transport)
                           : std::shared_ptr<HidTransport>(CreateHidTransport()))) {}

TuiHIDEvent::~TuiHIDEvent() = default;

} // namespace zrv
