// A private D-Bus session bus for a measurement, as a desktop session has one. Qt's
// accessibility connects to the session bus as soon as a window's first control gets a text;
// with none in the environment, D-Bus tries to launch one instead.
#pragma once

#include <string>
#include <sys/types.h>

namespace zrv::bench {

class SessionBus {
public:
    // Starts dbus-daemon; address() is empty when it did not start.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

} // namespace zrv::bench
