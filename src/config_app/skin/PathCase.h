// Finding files named for a case-insensitive file system on one that is not.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zrv {

// Paths below a folder, found without regard to case. Each folder is listed at most once: a
// skin's pictures share a few folders, and listing one for every picture cost more than
// reading the picture. A listing is kept for the resolver's life.
class CaseInsensitivePaths {
public:
    // `base` + `relative` when that exists; otherwise each part of `relative` is matched
    // against its folder's entries without regard to case. When nothing matches, the plain
    // joined path is answered (so the caller sees a missing file).
    QString Resolve(const QString& base, const QString& relative);

private:
    QString FindEntry(const QString& folder, const QString& name);

    QHash<QString, QStringList> listings_;
};

} // namespace zrv
