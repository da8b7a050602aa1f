/*
 * Resolves a path by trying it as written and, only if that fails, walking it part by part through
 * cached folder listings.
 */
#include "config_app/skin/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace zrv {

// The entry of `folder` whose name equals `name` without regard to case, or empty.
QString CaseInsensitivePaths::FindEntry(const QString& folder, const QString& name) {
    // A missing folder's empty listing is cached too.
    auto listing = listings_.constFind(folder);
    if (listing == listings_.constEnd())
        listing = listings_.insert(
            folder, QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    for (const QString& entry : *listing) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString CaseInsensitivePaths::Resolve(const QString& base, const QString& relative) {
    QString joinedBase = base;
    if (!joinedBase.isEmpty() && !joinedBase.endsWith(u'/'))
        joinedBase += u'/';
    const QString exact = joinedBase + relative;
    if (QFileInfo::exists(exact))
        return exact;
    QString folder = joinedBase.isEmpty() ? QStringLiteral("./") : joinedBase;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    // With "/s" and "Buttons/OK.png", where the disk has "buttons/ok.png", folder grows from "/s/"
    // to "/s/buttons/" to "/s/buttons/ok.png".
    for (int i = 0; i < parts.size(); ++i) {
        const QString entry = FindEntry(folder, parts[i]);
        // One unmatched part discards the whole walk, so no half-corrected path is answered.
        if (entry.isEmpty())
            return exact;
        folder += entry;
        if (i + 1 < parts.size())
            folder += u'/';
    }
    return folder;
}

} // namespace zrv
