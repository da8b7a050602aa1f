// The mouse pictures of the skin: the top view and the side view with numbered callouts
// for the assignment buttons, and the top view with its light zones for the lighting page.
#pragma once

#include <QImage>

namespace zrvskin {

QImage DrawMouseFront();
QImage DrawMouseSide();
QImage DrawMouseColor();
// The program icon at `size` x `size` pixels.
QImage DrawIcon(int size);

} // namespace zrvskin
