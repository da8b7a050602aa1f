// The rapid-fire settings dialog: clicks per press and the delay between them (1..255 each).
#pragma once

#include "common/ProfileRecords.h"

class QWidget;

namespace zrv {

// Opens with `info` (2 and 60 when nLoopCount is 0); OK writes both values into `info`,
// CANCEL leaves it as it came. Answers 1 (OK) or 2 (CANCEL).
int ShowFireDialog(TFIREKEYINFO& info, QWidget* parent = nullptr);

} // namespace zrv
