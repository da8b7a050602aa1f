#include "config_app/main_window/MenuFont.h"

namespace zrv {

QString MenuFontFamilyForLanguage(const QString& shortId) {
    if (shortId == QLatin1String("0409"))
        return QStringLiteral("Verdana");
    if (shortId == QLatin1String("0804") || shortId == QLatin1String("0404"))
        return QStringLiteral("黑体");
    return {};
}

bool LanguageTakesItalic(const QString& shortId) {
    return shortId != QLatin1String("0804") && shortId != QLatin1String("0404");
}

} // namespace zrv
