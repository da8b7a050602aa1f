// The process-wide translation for Qt code: translateQ("CONFIG"). Write the key text as a
// literal so the key test finds it.
#pragma once

#include <QString>

namespace zrv {

QString translateQ(const QString& text);
inline QString translateQ(const char* text) {
    return translateQ(QString::fromUtf8(text));
}

} // namespace zrv
