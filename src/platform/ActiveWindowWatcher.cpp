/*
 * Reports the class names of the active X11 window whenever another window takes over. The
 * constructor connects, asks the server for property changes on the root window and lets a socket
 * notifier call ReadEvents(), which drains the events and calls CheckActiveWindow() if one of them
 * concerns the active window. The check reads the property itself instead of trusting the event,
 * and compares it with the last window reported. When the connection fails or ends, connection_
 * becomes null, which is what the other methods and Available() go by.
 */
#include "platform/ActiveWindowWatcher.h"

#include "common/DebugLog.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zrv {

namespace {

// Replies and events of xcb are malloc'ed.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// WM_CLASS holds two short names; a longer value is cut here.
constexpr uint32_t WmClassLongs = 128;

bool WaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

ActiveWindowWatcher::ActiveWindowWatcher(QObject* parent) : QObject(parent) {
    if (WaylandSession() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        DebugLog("active window: no X11 session; profiles per application do not switch");
        return;
    }
    if (!Connect())
        return;
    notifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ActiveWindowWatcher::ReadEvents);
    // Queued so that the first check runs from the event loop; emitted from inside the
    // constructor, its signal would reach nobody.
    QMetaObject::invokeMethod(this, &ActiveWindowWatcher::CheckActiveWindow, Qt::QueuedConnection);
}

ActiveWindowWatcher::~ActiveWindowWatcher() {
    Disconnect();
}

bool ActiveWindowWatcher::Connect() {
    int screenNumber = 0;
    // xcb_connect returns a connection object even on failure, so the error is asked for
    // separately and the failed object still has to be released through Disconnect().
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        DebugLog("active window: cannot reach the X server");
        Disconnect();
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The display string chooses the screen: ":0.1" gives screenNumber 1, so the iterator moves on
    // once from the first screen.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    constexpr char name[] = "_NET_ACTIVE_WINDOW";
    // The 0 means the atom is created if it does not exist yet, so the watcher also works when the
    // window manager starts later. The length leaves out the terminating zero.
    const XcbPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
    if (!atom) {
        Disconnect();
        return false;
    }
    activeWindowAtom_ = atom->atom;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Nothing after this waits for a reply, so without the flush the event request could stay in
    // xcb's output buffer and no event would come.
    xcb_flush(connection_);
    return true;
}

void ActiveWindowWatcher::Disconnect() {
    // The notifier goes first because it watches the descriptor that xcb_disconnect closes.
    delete notifier_;
    notifier_ = nullptr;
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

bool ActiveWindowWatcher::IsActiveWindowChange(const void* event) const {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit only marks events sent by another client; masking it off leaves the event type.
    if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(event);
    return property->window == root_ && property->atom == activeWindowAtom_;
}

// Replies read while the active window is checked can bring events along into xcb's queue
// without the socket becoming readable again; they are taken from the queue here.
void ActiveWindowWatcher::ReadEvents() {
    bool changed = false;
    // Reads everything pending before acting, so a burst of changes leads to one check, which sees
    // the newest value.
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
        changed = IsActiveWindowChange(event.get()) || changed;
    while (changed) {
        CheckActiveWindow();
        if (connection_ == nullptr)
            return;
        changed = false;
        while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_queued_event(connection_)})
            changed = IsActiveWindowChange(event.get()) || changed;
    }
    // Tested after draining, so events that arrived before the connection broke still count.
    // Nothing connects again afterwards.
    if (xcb_connection_has_error(connection_)) {
        DebugLog("active window: the X server connection ended");
        Disconnect();
    }
}

void ActiveWindowWatcher::CheckActiveWindow() {
    if (connection_ == nullptr)
        return;
    const XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, activeWindowAtom_, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // Stays "none" when the reply is missing or malformed, which is then reported as an empty
    // list.
    uint32_t window = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
        std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
    // Window managers set the property again for the same window; only a change counts.
    if (window == lastWindow_)
        return;
    // The starting value UINT32_MAX differs from "none" (0), so the first check reports even when
    // no window is active.
    lastWindow_ = window;
    emit activeWindowChanged(window == XCB_WINDOW_NONE ? QStringList{} : ClassNamesOf(window));
}

// WM_CLASS is two zero-terminated strings, the instance name and the class name.
QStringList ActiveWindowWatcher::ClassNamesOf(uint32_t window) {
    const XcbPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS,
                                                XCB_ATOM_STRING, 0, WmClassLongs),
                               nullptr));
    // The window may be gone by the time it is asked, which gives no reply; a window without the
    // property gives format 0. Both end as an empty list.
    if (!reply || reply->format != 8)
        return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    QStringList names;
    // "term\0Term\0" splits into "term", "Term" and an empty tail, which is dropped. An empty
    // instance name is dropped as well, leaving the class name first in the list.
    for (const QByteArray& part : QByteArray(bytes, length).split('\0')) {
        if (!part.isEmpty())
            names << QString::fromUtf8(part);
    }
    return names;
}

} // namespace zrv
