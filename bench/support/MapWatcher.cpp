/*
 * Matches newly mapped windows to processes over an X connection of its own. The constructor
 * selects the events, so a map that comes before WaitForMapOf is called waits on the connection.
 * WaitForMapOf takes events off in order and asks WindowPid about each candidate; those it passes
 * over are gone for later calls.
 */
#include "MapWatcher.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

namespace zrv::bench {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The caller has to free XCB replies and events; a null one is held without calling free.
template <typename T> Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

} // namespace

MapWatcher::MapWatcher(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        // A failed xcb_connect still hands back an object that needs disconnecting.
        if (connection != nullptr)
            xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    const char name[] = "_NET_WM_PID";
    // The 0 makes the server create the atom if it is new, so programs started later get the same
    // id.
    const auto atom = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    pidAtom_ = atom ? atom->atom : static_cast<unsigned>(XCB_ATOM_NONE);

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screens.rem;
         xcb_screen_next(&screens)) {
        xcb_change_window_attributes(connection_, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    }
    // A round trip: the selection is in force before any program is started.
    Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

MapWatcher::~MapWatcher() {
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
}

std::optional<pid_t> MapWatcher::WindowPid(unsigned window) {
    const auto reply = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A window without the property answers with format 0, hence no pid.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

std::optional<MapWatcher::Clock::time_point>
MapWatcher::WaitForMapOf(pid_t pid, std::chrono::milliseconds limit) {
    if (connection_ == nullptr)
        return std::nullopt;
    const auto giveUp = Clock::now() + limit;
    pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
        // Queue before socket: the round trip in WindowPid can pull further events into XCB's
        // memory, where poll would not see them.
        auto event = Own(xcb_poll_for_event(connection_));
        if (!event) {
            if (xcb_connection_has_error(connection_) != 0)
                return std::nullopt;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            continue;
        }
        // The time the server's word arrived, before the property is asked for.
        const auto arrived = Clock::now();
        // The top bit marks events sent by SendEvent: 0x93 & 0x7F is 19, XCB_MAP_NOTIFY.
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY)
            continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (map->override_redirect != 0)
            continue;
        if (WindowPid(map->window) == pid)
            return arrived;
    }
}

} // namespace zrv::bench
