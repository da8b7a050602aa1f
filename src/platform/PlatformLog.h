// Debug output of the platform layer: silent unless the environment sets ZRV_DEBUG=1.
#pragma once

#include <QLoggingCategory>

namespace zrv {

const QLoggingCategory& PlatformLog();

} // namespace zrv
