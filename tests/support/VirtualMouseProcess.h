// A real zrv-virtual-mouse serving a private socket and state file for one test, and its
// command line for control.
#pragma once

#include "ProgramRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zrv::testing {

class VirtualMouseProcess {
public:
    // Starts the server; stateFile empty = a fresh one in the temporary folder.
    explicit VirtualMouseProcess(std::filesystem::path stateFile = {});
    ~VirtualMouseProcess(); // stops the server and removes the folder
    VirtualMouseProcess(const VirtualMouseProcess&) = delete;
    VirtualMouseProcess& operator=(const VirtualMouseProcess&) = delete;

    bool Started() const { return started_; }
    const std::filesystem::path& SocketPath() const { return socket_; }
    const std::filesystem::path& StateFile() const { return state_; }
    const std::filesystem::path& Folder() const { return folder_; }

    // Runs "zrv-virtual-mouse ARGS..." against this server.
    ProgramResult Run(const std::vector<std::string>& args) const;
    // The same, for tests that only look at the exit status and standard output.
    int Control(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Stops the server (SIGTERM) and waits for it.
    void Stop();
    // Ends the server at once (SIGKILL), as a crash would: its socket file stays behind.
    void Kill();

private:
    std::filesystem::path folder_;
    std::filesystem::path socket_;
    std::filesystem::path state_;
    BackgroundProgram server_;
    bool started_ = false;
};

} // namespace zrv::testing
