#include "config_app/skin/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace zrv {

namespace {

// The entry of `folder` whose name equals `name` without regard to case, or empty.
QString FindEntryIgnoringCase(const QString& folder, const QString& name) {
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

} // namespace

QString ResolvePathIgnoringCase(const QString& base, const QString& relative) {
    QString joinedBase = base;
    if (!joinedBase.isEmpty() && !joinedBase.endsWith(u'/')) {
        joinedBase += u'/';
    }
    const QString exact = joinedBase + relative;
    if (QFileInfo::exists(exact)) {
        return exact;
    }
    QString folder = joinedBase.isEmpty() ? QStringLiteral("./") : joinedBase;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString entry = FindEntryIgnoringCase(folder, parts[i]);
        if (entry.isEmpty()) {
            return exact;
        }
        folder += entry;
        if (i + 1 < parts.size()) {
            folder += u'/';
        }
    }
    return folder;
}

} // namespace zrv
