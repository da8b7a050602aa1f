// Which user manual HELP opens: the document configured for the current language, else the
// English one ("0409"), else nothing.
#pragma once

#include <QString>
#include <QUrl>

#include <string>
#include <utility>
#include <vector>

namespace zrv {

// The "HelpFiles" value for `languageShortId`, else the one of "0409", else empty.
std::string HelpFileValue(const std::vector<std::pair<std::string, std::string>>& helpFiles,
                          const std::string& languageShortId);

// What to hand to the desktop for a value: the file below the program folder when it
// exists, otherwise the value itself as a path or an address. Empty for an empty value.
QUrl HelpTarget(const QString& programFolder, const std::string& value);

} // namespace zrv
