// Connects the process's D-Bus session bus on a thread of its own while the program starts.
// Create it on the thread that will create QApplication, before QApplication.
//
// The first control that gets a text starts Qt's accessibility bridge, and the bridge
// connects to the session bus before it returns: a connection, an authentication and a
// greeting, and with no bus in the environment, D-Bus's attempt to launch one (a fork and an
// exec). Made here meanwhile, the main thread finds the connection in place: Qt keeps one
// session connection per process, for every thread.
#pragma once

#include <thread>

namespace zrv {

class EarlySessionBus {
public:
    EarlySessionBus();
    // Waits for the attempt to end; the connection stays with Qt.
    ~EarlySessionBus();
    EarlySessionBus(const EarlySessionBus&) = delete;
    EarlySessionBus& operator=(const EarlySessionBus&) = delete;

private:
    std::thread thread_;
};

// Starts Qt's accessibility bridge, which the window's first control with a text would
// start. The bridge asks the session bus whether an accessibility bus runs and waits for the
// answer. Call it once QApplication exists and before the start-up thread is told so: asked
// while that thread reads the fonts, the answer waits for a free core, and the window with
// it.
void StartAccessibilityBridge();

} // namespace zrv
