// The socket side of the virtual mouse: accepts clients of our own user, one thread each
// (a client may keep its connection and send any number of requests on it), decodes their
// frames and hands them to the model. Input reports and plug events are pushed to the
// connections that subscribed to them. The model's memory goes to its state file once the
// mouse has been quiet for StateSaveQuietPeriod after a change, and when the server ends.
#pragma once

#include "VirtualMouseModel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zrv::vmouse {

// How long the mouse must be without further changes before its state file is written. A
// server killed outright (SIGKILL) loses the changes of its last quiet period; SIGTERM and
// SIGINT end it cleanly, with the state written.
inline constexpr std::chrono::milliseconds StateSaveQuietPeriod{200};

class VirtualMouseServer {
public:
    explicit VirtualMouseServer(VirtualMouseModel& model) : model_(model) {}
    ~VirtualMouseServer();

    // Binds the socket (mode 0600). A stale socket file is replaced; a live server or a
    // file that is not a socket is an error.
    bool Listen(const std::filesystem::path& socketPath, std::string& error);
    // Serves until SIGINT or SIGTERM, then removes the socket.
    int Run();

    // Serves one connected client on the calling thread until it hangs up or sends a frame that
    // ends its connection, then closes it. Run does this on a thread per client.
    void ServeConnection(int fd);
    // The longest a "delay" command may make feature calls wait (the fuzz target keeps it at 0).
    void SetLongestDelay(uint32_t milliseconds) { longestDelayMs_ = milliseconds; }

private:
    struct Subscriber {
        int Fd;
        int Interface; // -1: plug events
    };

    // False when the server already has as many clients as it takes.
    bool AddClient(int fd);
    // Hangs up on every client and waits for their threads.
    void EndClients();
    void ServeClient(int fd);
    // Returns false when the connection is to be closed (malformed frame).
    bool HandleFrame(int fd, const std::vector<uint8_t>& body, bool& subscribed);
    // Answers the subscription and lists the connection; false when the answer failed.
    bool Subscribe(int fd, int interfaceNumber);
    void Unsubscribe(int fd);
    void SendInputReports(const std::vector<InputReport>& reports);
    void SetPlugged(bool plugged);
    uint32_t FeatureFault();
    // Called with modelMutex_ held after the model handled a request: when its memory
    // changed, the state file is due once the mouse has been quiet for StateSaveQuietPeriod.
    void NoteModelChanges();
    // The thread that writes the state file when it is due (Run starts and stops it).
    void SaveWhenQuiet();
    void StopSaving();
    void SaveChangesNow();

    VirtualMouseModel& model_;
    std::mutex modelMutex_;
    std::mutex subscribersMutex_;
    std::vector<Subscriber> subscribers_;
    std::atomic<bool> plugged_{true};
    std::atomic<uint32_t> delayMs_{0};
    uint32_t longestDelayMs_ = UINT32_MAX;
    std::mutex faultMutex_;
    uint32_t failCount_ = 0;
    uint32_t failErrno_ = 0;
    uint32_t failAfter_ = 0;              // calls that succeed before the failures start
    std::optional<uint32_t> unplugAfter_; // calls served before the mouse goes away
    std::mutex clientsMutex_;
    std::condition_variable clientsDone_;
    std::vector<int> clientFds_; // connections whose threads still run
    std::mutex saveMutex_;
    std::condition_variable saveDue_;
    bool savePending_ = false;
    bool saverStopping_ = false;
    std::chrono::steady_clock::time_point lastChange_;
    std::thread saver_;
    int listenFd_ = -1;
    std::filesystem::path socketPath_;
};

} // namespace zrv::vmouse
