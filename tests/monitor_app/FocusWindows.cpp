/*
 * Plays the window manager's part over one xcb connection, which the constructor opens and the
 * destructor closes. The constructor also fetches the root window and the atom that Create and
 * Activate use, so both need Connected() to be true. Create only flushes its requests, while
 * Activate waits for a reply from the server.
 */
#include "FocusWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace zrv::testing {

FocusWindows::FocusWindows(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns an object even on failure, and it must still be released. The null
    // pointer then marks the failure for Connected() and the destructor.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The 0 creates the atom if no client has done so yet.
    constexpr char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    if (atom != nullptr)
        activeWindowAtom_ = atom->atom;
    std::free(atom);
}

FocusWindows::~FocusWindows() {
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
}

uint32_t FocusWindows::Create(const std::string& instance, const std::string& className) {
    const xcb_window_t window = xcb_generate_id(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    if (!instance.empty() || !className.empty()) {
        // The zeros are appended as characters so that size() counts them: "alpha" and "Alpha"
        // give 12 bytes.
        const std::string wmClass = instance + '\0' + className + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, static_cast<uint32_t>(wmClass.size()),
                            wmClass.data());
    }
    xcb_map_window(connection_, window);
    xcb_flush(connection_);
    return window;
}

void FocusWindows::Activate(uint32_t window) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, activeWindowAtom_,
                        XCB_ATOM_WINDOW, 32, 1, &window);
    // A round trip: the change is done when the answer comes.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace zrv::testing
