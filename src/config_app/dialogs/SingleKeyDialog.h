// The dialog that captures one keyboard key for a mouse button.
#pragma once

#include "common/ProfileRecords.h"

class QWidget;

namespace zrv {

// Shows the key of `info`, captures the last key pressed or released while the dialog is
// shown and copies it into `info` whatever the result. Answers ModalResultOK (1) or
// ModalResultCancel (2); callers act only on 1.
int ShowSingleKeyDialog(TSINGLEKEYINFO& info, QWidget* parent = nullptr);

} // namespace zrv
