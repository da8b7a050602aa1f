#include "i18n/qt/LanguageNames.h"

#include "common/SystemLanguage.h"

#include <QLocale>

namespace zrv {
namespace {

// The locale of a short ID, or nothing when the id is unknown or Qt lacks its data.
bool LocaleOf(const QString& shortId, QLocale& locale) {
    std::string name = LocaleNameFromLanguageId(shortId.toStdString());
    if (name.empty())
        return false;
    locale = QLocale(QString::fromStdString(name));
    return locale.language() != QLocale::C;
}

} // namespace

QString NativeLanguageName(const QString& shortId) {
    QLocale locale;
    return LocaleOf(shortId, locale) ? locale.nativeLanguageName() : QString();
}

QString NativeLanguageName(uint16_t languageId) {
    return NativeLanguageName(QString::fromStdString(FormatLanguageId(languageId)));
}

QString LocalizedLanguageName(const QString& shortId) {
    QLocale locale;
    if (!LocaleOf(shortId, locale))
        return {};
    return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()),
                                         QLocale::territoryToString(locale.territory()));
}

QList<InstalledLocale> InstalledLocales() {
    QList<InstalledLocale> locales;
    for (const auto& entry : LanguageIdTable()) {
        QString shortId = QString::fromStdString(FormatLanguageId(entry.id));
        QString name = LocalizedLanguageName(shortId);
        if (!name.isEmpty())
            locales.push_back({shortId, name});
    }
    return locales;
}

} // namespace zrv
