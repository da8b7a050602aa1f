/*
 * Creates the log category on first use; ZRV_DEBUG is read only then.
 */
#include "config_app/widgets/WidgetsLog.h"

namespace zrv {

const QLoggingCategory& WidgetsLog() {
    static const QLoggingCategory category(
        "zrv.config.widgets",
        qEnvironmentVariableIntValue("ZRV_DEBUG") == 1 ? QtDebugMsg : QtWarningMsg);
    return category;
}

} // namespace zrv
