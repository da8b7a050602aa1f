// A private X server for a benchmark: Xvfb on a display number of its own choosing, so a
// measurement never shares a display (or its clients) with anything else.
#pragma once

#include <string>
#include <sys/types.h>

namespace zrv::bench {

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

} // namespace zrv::bench
