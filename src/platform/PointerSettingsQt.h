// The double-click time of the own process (Qt's style hints), which the desktop's setting
// does not reach while the program runs, together with the desktop's.
#pragma once

namespace zrv {

class PointerSettings;

// Sets the interval for this process's widgets (when a GUI application exists) and, with
// `desktop`, for the desktop as well.
void SetDoubleClickTimeHere(int milliseconds, PointerSettings* desktop);

} // namespace zrv
