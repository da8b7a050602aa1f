// The dialog that captures a key combination (modifiers + one or two keys).
#pragma once

#include "common/ProfileRecords.h"

class QWidget;

namespace zrv {

// Shows the combination of `info`, captures combinations while the dialog is shown and copies
// the last one into `info` whatever the result. Answers 1 (OK) or 2 (CANCEL).
int ShowComboDialog(TCOMBOKEYINFO& info, QWidget* parent = nullptr);

} // namespace zrv
