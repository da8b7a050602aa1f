// The dialogs the assignment menu opens (single key, key combination, rapid fire, macro
// manager) and its warning box, bound to the main window.
#pragma once

#include "config_app/pages/buttons/ButtonAssignment.h"

class QWidget;

namespace zrv {

AssignmentDialogs CaptureDialogsFor(QWidget* parent);

} // namespace zrv
