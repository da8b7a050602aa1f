// The Qt glue of TuiHIDData: hands jobs of the reading threads to the Qt event loop of the
// main thread.
#pragma once

#include "device/TuiHIDData.h"

namespace zrv {

// Posts each job to the application object; it runs when the main thread's event loop gets
// to it. Without an application object the job runs at once on the calling thread.
MainThreadDispatcher QtMainThreadDispatcher();

} // namespace zrv
