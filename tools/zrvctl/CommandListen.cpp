// zrvctl listen: prints the mouse's input reports as they arrive, until SIGINT or SIGTERM.
// Reading restarts when the device comes back after an unplug.
#include "Commands.h"

#include "device/TuiHIDData.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zrvctl {

namespace {

// Prints input reports from reader threads while the main thread waits for a signal or a plug
// event. RunListen blocks the signals, sets the callbacks and starts the readers, then stays in
// WaitUntilInterrupted until SIGINT or SIGTERM makes the signalfd readable. The callbacks share
// outputMutex to keep lines whole. The order matters: signals are blocked before any reader thread
// starts, and the readers are stopped before the function returns.
constexpr int ExitNoDevice = 2;

const char* const Usage =
    "usage: zrvctl listen [--collection PAGE USAGE]\n"
    "\n"
    "Prints each input report of the mouse's vendor collection (usage page 0xFFA0, usage 1,\n"
    "or the one given) as 'report ID: BYTES' in hex, until interrupted. Numbers are decimal\n"
    "or 0x-hex. ZRV_HID_TRANSPORT=virtual listens to zrv-virtual-mouse.\n"
    "Exit status 2: no mouse.\n";

bool ParseNumber(const std::string& word, uint16_t& value) {
    if (word.empty() || word[0] == '-' || word[0] == '+') {
        return false;
    }
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    char* end = nullptr;
    // Base 16 accepts the 0x prefix itself, so the whole word is passed. Overflow needs no errno
    // check, because strtoul then returns ULONG_MAX, which fails the 0xFFFF limit.
    const unsigned long parsed = std::strtoul(word.c_str(), &end, hex ? 16 : 10);
    if (end == word.c_str() || *end != '\0' || parsed > 0xFFFF) {
        return false;
    }
    value = static_cast<uint16_t>(parsed);
    return true;
}

// Reports come from one reader thread per interface; lines must not interleave.
std::mutex outputMutex;

void PrintReport(uint8_t reportId, const uint8_t* data, uint16_t size) {
    std::lock_guard lock(outputMutex);
    std::printf("report %u:", reportId);
    for (uint16_t i = 0; i < size; ++i) {
        std::printf(" %02x", data[i]);
    }
    std::printf("\n");
    // Output to a pipe or file is block-buffered, so without the flush reports would appear late
    // and in bursts.
    std::fflush(stdout);
}

void PrintGone(const std::string& deviceId) {
    std::lock_guard lock(outputMutex);
    std::fprintf(stderr, "zrvctl listen: %s was disconnected\n", deviceId.c_str());
}

// Waits for SIGINT/SIGTERM; on a device arrival starts reading again.
void WaitUntilInterrupted(zrv::TuiHIDData& hid, zrv::USAGE_AND_PAGE collection, int signalFd) {
    uint32_t result = 0;
    std::unique_ptr<zrv::HidEventSource> events = hid.Transport().OpenEventSource(result);
    for (;;) {
        // Rebuilt on each pass because `events` may have been dropped. poll ignores an entry with
        // a negative descriptor and leaves its revents at 0, so without an event source the loop
        // simply waits for the signal.
        pollfd waits[2] = {{signalFd, POLLIN, 0}, {events ? events->Fd() : -1, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            continue;
        }
        // The signal is checked first and ends the loop. Past this point poll can only have
        // returned for the event source, so `events` is not null when it is used below.
        if (waits[0].revents != 0) {
            return;
        }
        std::vector<zrv::HidDeviceEvent> received;
        if (!events->ReadEvents(received)) {
            events.reset(); // no more plug events; keep printing what the readers get
        }
        for (zrv::HidDeviceEvent event : received) {
            if (event == zrv::HidDeviceEvent::Arrival) {
                // The old readers are stopped before the search starts new ones. The count found
                // is ignored, so an arrival of some unrelated device just leaves the loop waiting
                // for the next event.
                hid.HidStopRead();
                hid.HidFindAndReadDevice(collection);
            }
        }
    }
}

} // namespace

int RunListen(const Args& args) {
    if (WantsHelp(args)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    zrv::USAGE_AND_PAGE collection = zrv::VendorCollection;
    // The option needs exactly two numbers; "--collection 1" alone falls through to the
    // unexpected-argument message.
    if (args.size() == 3 && args[0] == "--collection") {
        if (!ParseNumber(args[1], collection.UsagePage) ||
            !ParseNumber(args[2], collection.Usage)) {
            std::fprintf(stderr, "zrvctl listen: PAGE and USAGE are numbers up to 0xFFFF\n%s",
                         Usage);
            return 1;
        }
    } else if (!args.empty()) {
        std::fprintf(stderr, "zrvctl listen: unexpected argument '%s'\n%s", args[0].c_str(), Usage);
        return 1;
    }
    // Blocked before the readers start so that only the signalfd sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask applies to the calling thread and is inherited by threads it creates later. Set
    // after the readers had started, it would leave them open to the signals' default action,
    // which ends the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

    zrv::TuiHIDData hid;
    hid.SetFastOnData(true);
    // The callbacks are set before reading starts, so that the first reports already find them in
    // place.
    hid.OnData = [](const std::string&, const std::string&, uint8_t reportId, const uint8_t* data,
                    uint16_t size) { PrintReport(reportId, data, size); };
    hid.OnDeviceNotConnected = [](const std::string& deviceId, const std::string&) {
        PrintGone(deviceId);
    };
    if (hid.HidFindAndReadDevice(collection) == 0) {
        std::fprintf(stderr,
                     "zrvctl listen: no mouse found (collection 0x%04X/0x%04X, transport %s)\n",
                     collection.UsagePage, collection.Usage, hid.Transport().Name());
        ::close(signalFd);
        return ExitNoDevice;
    }
    WaitUntilInterrupted(hid, collection, signalFd);
    hid.HidStopRead();
    ::close(signalFd);
    return 0;
}

} // namespace zrvctl
