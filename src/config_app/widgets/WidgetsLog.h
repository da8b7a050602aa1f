// Debug output of the window controls: silent unless the environment sets ZRV_DEBUG=1.
#pragma once

#include <QLoggingCategory>

namespace zrv {

const QLoggingCategory& WidgetsLog();

} // namespace zrv
