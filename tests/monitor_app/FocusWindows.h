// Small X clients for the profiles-per-application tests: top-level windows with a WM_CLASS,
// and the window manager's part of making one of them active (_NET_ACTIVE_WINDOW on the
// root window), for an X server without a window manager.
#pragma once

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace zrv::testing {

class FocusWindows {
public:
    explicit FocusWindows(const std::string& display);
    ~FocusWindows();
    FocusWindows(const FocusWindows&) = delete;
    FocusWindows& operator=(const FocusWindows&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // A mapped window; WM_CLASS is "instance\0className\0", none when both are empty.
    uint32_t Create(const std::string& instance, const std::string& className);
    // Sets _NET_ACTIVE_WINDOW to `window` (0: none) and waits until the server has it.
    void Activate(uint32_t window);

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t activeWindowAtom_ = 0;
};

} // namespace zrv::testing
