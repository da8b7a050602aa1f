// One QApplication for the widget tests (offscreen platform), and where pictures a person
// should look at are written.
#pragma once

#include <QString>

class QImage;

namespace zrvtest {

void EnsureApplication();
// Saves `image` as <build folder>/screenshots/<name>; a picture that cannot be saved (an
// empty one, a folder that cannot be made) fails the running test.
void SaveScreenshot(const QImage& image, const QString& name);

} // namespace zrvtest
