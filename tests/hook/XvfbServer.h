// A private X server for one test: Xvfb on a display number of its own choosing, ended
// with the object.
#pragma once

#include <string>
#include <sys/types.h>

namespace zrvtest {

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace zrvtest
