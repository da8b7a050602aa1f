// A private X server for one test or benchmark: Xvfb on a display number of its own choosing
// (so it never shares a display or its clients with anything else), ended with the object.
#pragma once

#include <string>
#include <sys/types.h>

namespace zrvtest {

class XvfbServer {
public:
    // `screen` is Xvfb's "WIDTHxHEIGHTxDEPTH" of screen 0.
    explicit XvfbServer(const char* screen = "320x240x24");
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
