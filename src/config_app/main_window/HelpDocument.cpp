#include "config_app/main_window/HelpDocument.h"

#include <QDir>
#include <QFileInfo>

namespace zrv {

namespace {

const std::string* FindValue(const std::vector<std::pair<std::string, std::string>>& helpFiles,
                             const std::string& key) {
    for (const auto& [language, value] : helpFiles) {
        if (language == key)
            return &value;
    }
    return nullptr;
}

} // namespace

std::string HelpFileValue(const std::vector<std::pair<std::string, std::string>>& helpFiles,
                          const std::string& languageShortId) {
    if (const std::string* value = FindValue(helpFiles, languageShortId))
        return *value;
    if (const std::string* value = FindValue(helpFiles, "0409"))
        return *value;
    return {};
}

QUrl HelpTarget(const QString& programFolder, const std::string& value) {
    if (value.empty())
        return {};
    const QString text = QString::fromStdString(value);
    const QFileInfo below(QDir(programFolder), text);
    if (below.isFile())
        return QUrl::fromLocalFile(below.absoluteFilePath());
    return QUrl::fromUserInput(text, programFolder, QUrl::AssumeLocalFile);
}

} // namespace zrv
