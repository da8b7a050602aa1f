// Finding files named for a case-insensitive file system on one that is not.
#pragma once

#include <QString>

namespace zrv {

// `base` + `relative` when that exists; otherwise each part of `relative` is matched against
// the folder's entries without regard to case. When nothing matches, the plain joined path
// is answered (so the caller sees a missing file).
QString ResolvePathIgnoringCase(const QString& base, const QString& relative);

} // namespace zrv
