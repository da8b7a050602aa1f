// Wake-ups of a reader thread over 5 s while the device is quiet, from the kernel's context
// switch counters in /proc/self/task/*/status. A reader blocked in poll() has none.
#include "VirtualMouseProcess.h"

#include "device/TuiHIDData.h"
#include "device/VirtualTransport.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

// Each folder name under /proc/self/task is the id of one thread of this process, so comparing two
// of these sets shows which threads were started in between.
std::set<std::string> Tasks() {
    std::set<std::string> tasks;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        tasks.insert(entry.path().filename().string());
    }
    return tasks;
}

// voluntary + involuntary context switches of one thread.
long Switches(const std::string& task) {
    std::ifstream status("/proc/self/task/" + task + "/status");
    std::string line;
    long total = 0;
    while (std::getline(status, line)) {
        // rfind with position 0 matches only at the start of the line, so the first test does not
        // also hit the nonvoluntary line. stol skips the tab after the colon.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
            total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

} // namespace

int main() {
    zrv::testing::VirtualMouseProcess mouse;
    if (!mouse.Started()) {
        std::fprintf(stderr, "cannot start zrv-virtual-mouse\n");
        return 1;
    }
    zrv::TuiHIDData hid({}, std::make_unique<zrv::VirtualTransport>(mouse.SocketPath()));
    // Taken after hid is constructed and before the read starts, so threads that already exist are
    // not counted as readers.
    const std::set<std::string> before = Tasks();
    if (hid.HidFindAndReadDevice(zrv::VendorCollection) != 1) {
        std::fprintf(stderr, "no reader started\n");
        return 1;
    }
    std::set<std::string> readers;
    for (const std::string& task : Tasks()) {
        if (!before.count(task)) {
            readers.insert(task);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // let it reach poll()
    // The baseline comes after the pause, which keeps the switches of thread start-up out of the
    // result. A thread at 12 now and 12 after five seconds adds 0.
    std::map<std::string, long> start;
    for (const std::string& task : readers) {
        start[task] = Switches(task);
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));
    long wakeups = 0;
    for (const std::string& task : readers) {
        wakeups += Switches(task) - start[task];
    }
    std::printf("reader wake-ups in 5 s with a quiet device: %ld\n", wakeups);
    hid.HidStopRead();
    // A single wake-up already makes the exit status 1, so a script can use this as a check.
    return wakeups == 0 ? 0 : 1;
}
