// One QApplication for the widget tests (offscreen platform), and where pictures a person
// should look at are written.
#pragma once

#include <QString>

class QImage;

namespace zrvtest {

void EnsureApplication();
// Saves `image` as <build folder>/screenshots/<name> and answers the path.
QString SaveScreenshot(const QImage& image, const QString& name);

} // namespace zrvtest
