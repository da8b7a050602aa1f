// Writes a Windows icon file holding PNG pictures, one per size.
#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace zrvskin {

bool WriteIcoFile(const QString& path, const std::vector<QImage>& pictures);

} // namespace zrvskin
