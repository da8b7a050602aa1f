#include "platform/PlatformLog.h"

namespace zrv {

const QLoggingCategory& PlatformLog() {
    // Only debug lines are used; QtCriticalMsg as the threshold keeps the category quiet.
    static const QLoggingCategory category(
        "zrv.platform",
        qEnvironmentVariableIntValue("ZRV_DEBUG") == 1 ? QtDebugMsg : QtCriticalMsg);
    return category;
}

} // namespace zrv
