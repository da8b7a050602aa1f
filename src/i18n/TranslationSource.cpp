#include "i18n/TranslationSource.h"

#include "common/TextFields.h"

#include <set>

namespace zrv {
namespace {

std::vector<std::string> SplitColumns(std::string_view line) {
    std::vector<std::string> columns;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        columns.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return columns;
        start = tab + 1;
    }
}

std::string At(int line, const std::string& message) {
    return "line " + std::to_string(line) + ": " + message;
}

} // namespace

bool ParseTranslationSource(std::string_view text, TranslationSource& source, std::string& error) {
    source = {};
    std::set<std::string> keys;
    bool haveHeader = false;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> columns = SplitColumns(line);
        if (!haveHeader) {
            source.keyLanguage = columns.front();
            source.languages.assign(columns.begin() + 1, columns.end());
            haveHeader = true;
            continue;
        }
        if (columns.size() != source.languages.size() + 1) {
            error = At(lineNumber, "expected " + std::to_string(source.languages.size() + 1) +
                                       " columns, found " + std::to_string(columns.size()));
            return false;
        }
        const std::string& key = columns.front();
        if (key.empty() || key.find_first_of("=\r") != std::string::npos) {
            error = At(lineNumber, "a key text must be non-empty and hold no '='");
            return false;
        }
        if (!keys.insert(key).second) {
            error = At(lineNumber, "the key text \"" + key + "\" is given twice");
            return false;
        }
        source.rows.push_back({key, {columns.begin() + 1, columns.end()}, lineNumber});
    }
    if (!haveHeader) {
        error = "no header line naming the languages";
        return false;
    }
    return true;
}

LanguageSelection AllLanguages(const TranslationSource& source) {
    LanguageSelection selection{{source.keyLanguage, source.keyLanguage}};
    for (const auto& language : source.languages)
        selection.emplace_back(language, language);
    return selection;
}

bool BuildLanguageResource(const TranslationSource& source, const LanguageSelection& selection,
                           LanguageResource& resource, std::string& error) {
    resource = {};
    std::vector<std::u16string> keyTexts;
    for (const auto& row : source.rows)
        keyTexts.push_back(FromUtf8(row.key));
    resource.SetKeyTexts(keyTexts);
    for (const auto& [column, name] : selection) {
        int index = -1;
        for (size_t i = 0; i < source.languages.size(); ++i)
            if (source.languages[i] == column)
                index = static_cast<int>(i);
        if (index < 0 && column != source.keyLanguage) {
            error = "no column for the language " + column;
            return false;
        }
        std::u16string languageName = FromUtf8(name);
        resource.AddLanguage(languageName);
        for (size_t row = 0; row < source.rows.size(); ++row) {
            const std::string& text =
                index < 0 ? source.rows[row].key
                          : source.rows[row].translations[static_cast<size_t>(index)];
            resource.SetTranslation(languageName, keyTexts[row], FromUtf8(text));
        }
    }
    return true;
}

} // namespace zrv
