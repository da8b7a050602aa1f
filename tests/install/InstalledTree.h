// The installation the tests run against, and a private session to run its programs in.
//
// By default the build tree is installed with "cmake --install" into a fresh temporary
// prefix (removed at the end). With ZRV_INSTALLED_PREFIX set, the installation already there
// is used as it is (CI sets /usr after installing the Debian package).
#pragma once

#include "ProgramRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zrv::testing {

class InstalledTree {
public:
    // Installs on first use.
    static InstalledTree& Get();
    // Removes a temporary prefix.
    static void Release();

    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Whether the prefix is the test's own (a build installed here) or one given.
    bool OwnPrefix() const { return own_; }

    const std::filesystem::path& Prefix() const { return prefix_; }
    std::filesystem::path Program(const std::string& name) const { return prefix_ / "bin" / name; }
    std::filesystem::path DataFolder() const;
    // Where configuration files go: /etc for the /usr prefix, else <prefix>/etc.
    std::filesystem::path SystemConfigFolder() const;

private:
    InstalledTree();

    std::filesystem::path prefix_;
    bool own_ = false;
    std::string error_;
};

// A home, a runtime folder and a virtual-mouse socket of its own, and the clean
// environment (nothing of the caller's but the sanitizer options) the programs run with.
class CleanSession {
public:
    CleanSession();
    ~CleanSession();
    CleanSession(const CleanSession&) = delete;
    CleanSession& operator=(const CleanSession&) = delete;

    bool Ready() const { return !root_.empty(); }
    const std::filesystem::path& Home() const { return home_; }
    const std::filesystem::path& RuntimeFolder() const { return runtime_; }
    const std::filesystem::path& VirtualMouseSocket() const { return socket_; }

    // "/usr/bin/env -i NAME=value... program args..."
    std::vector<std::string> Command(const std::filesystem::path& program,
                                     const std::vector<std::string>& args = {}) const;

private:
    std::filesystem::path root_;
    std::filesystem::path home_;
    std::filesystem::path runtime_;
    std::filesystem::path socket_;
};

} // namespace zrv::testing
