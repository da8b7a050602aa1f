// From a real key event to its live row in the macro manager: a key typed through the XTEST
// extension on a private Xvfb, seen by the hook library's XInput2 listener, read through the
// event loop and shown as a row of the recording preview. Median over the keys, beside the
// X server's own round trip for the same fake event (XTestFakeKeyEvent + XSync), so the
// difference is what our side adds.
//   bench_macro_live_row [KEYS]     (default 200)
#include "../../tests/hook/XvfbServer.h"

#include "config_app/dialogs/MacroManagerWindow.h"
#include "config_app/widgets/SkinCheck.h"
#include "macros/TuiMacroSetClass.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int keys = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    zrvtest::XvfbServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "bench_macro_live_row: Xvfb did not start\n");
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    Display* typist = XOpenDisplay(server.display().c_str());
    if (typist == nullptr)
        return 1;
    const KeyCode a = XKeysymToKeycode(typist, XK_a);

    const std::filesystem::path database =
        std::filesystem::temp_directory_path() /
        ("zrv-bench-live-row-" + std::to_string(getpid()) + ".MSDB");
    std::vector<double> rowTimes;
    std::vector<double> serverTimes;
    {
        zrv::TuiMacroSetClass macros;
        macros.OpenDefaultMacroSet(database.string());
        zrv::TFrmMacro window(macros);
        window.BtnAutoDelay->setChecked(false); // one row per key event
        bool press = true;
        for (int i = 0; i < keys; ++i) {
            // The preview holds 59 rows; a fresh recording every 50 keys.
            if (i % 50 == 0) {
                window.StopRecording();
                window.StartRecording(false);
                if (window.uiHook1.ActiveSource() != zrv::TKeySource::GlobalHook) {
                    std::fprintf(stderr, "bench_macro_live_row: no global hook\n");
                    return 1;
                }
            }
            const int before = window.ListBoxMacroKey->topLevelItemCount();
            const auto start = Clock::now();
            XTestFakeKeyEvent(typist, a, press ? True : False, 0);
            XSync(typist, False);
            const auto delivered = Clock::now();
            const auto deadline = start + std::chrono::seconds(2);
            while (window.ListBoxMacroKey->topLevelItemCount() == before && Clock::now() < deadline)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            const auto shown = Clock::now();
            if (window.ListBoxMacroKey->topLevelItemCount() == before) {
                std::fprintf(stderr, "bench_macro_live_row: key %d never showed\n", i);
                return 1;
            }
            serverTimes.push_back(Ms(delivered - start));
            rowTimes.push_back(Ms(shown - start));
            press = !press;
        }
        window.StopRecording();
    }
    XCloseDisplay(typist);
    std::filesystem::remove(database);
    const double row = Median(rowTimes);
    const double x = Median(serverTimes);
    std::printf("keys %d\nX server round trip median %.3f ms\nkey to live row median %.3f ms\n"
                "beyond the server %.3f ms (goal under 5 ms)\n",
                keys, x, row, row - x);
    return 0;
}
