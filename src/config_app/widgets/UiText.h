// The one way this library shows a text: every caption, title and message goes through the
// process-wide translation first. Key texts are the English texts themselves.
#pragma once

#include <QString>

namespace zrv {

QString TranslateText(const QString& keyText);
inline QString TranslateText(const char* keyText) {
    return TranslateText(QString::fromUtf8(keyText));
}

} // namespace zrv
