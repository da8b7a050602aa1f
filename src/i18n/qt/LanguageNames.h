// Names of the languages of the language-id table, from Qt's locale data.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace zrv {

// The language's own name ("简体中文" for "0804"); empty for an unknown id.
QString NativeLanguageName(const QString& shortId);
QString NativeLanguageName(uint16_t languageId);

// The language and country in the user-interface language of Qt ("Chinese (China)").
QString LocalizedLanguageName(const QString& shortId);

struct InstalledLocale {
    QString shortId;       // "0804"
    QString localizedName; // "Chinese (China)"
};

// Every language of the table that Qt's locale data knows, in the table's order.
QList<InstalledLocale> InstalledLocales();

} // namespace zrv
