// A real zrv-virtual-mouse serving a private socket and state file for one test, and its
// command line for control.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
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

    // Runs "zrv-virtual-mouse ARGS..." against this server; returns its exit status and
    // fills output with its standard output.
    int Control(const std::vector<std::string>& args, std::string* output = nullptr) const;
    // Stops the server (SIGTERM) and waits for it.
    void Stop();

private:
    std::filesystem::path folder_;
    std::filesystem::path socket_;
    std::filesystem::path state_;
    pid_t pid_ = -1;
    bool started_ = false;
};

// A program running in the background with its standard output on a pipe.
struct BackgroundProgram {
    pid_t Pid = -1;
    int Output = -1; // read end
};
BackgroundProgram StartProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& extraEnvironment);
// Waits for the program to end and closes its pipe; returns the exit status.
int WaitForProgram(BackgroundProgram& program);

// Runs a program with arguments and an extra environment entry; returns the exit status.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment, std::string* output);

} // namespace zrv::testing
