#include "i18n/LanguageResource.h"

#include <algorithm>

namespace zrv {

bool LanguageResource::AddKeyText(std::u16string_view text) {
    if (text.empty() || HasKeyText(text))
        return false;
    keyTexts_.emplace_back(text);
    return true;
}

bool LanguageResource::HasKeyText(std::u16string_view text) const {
    return std::find(keyTexts_.begin(), keyTexts_.end(), text) != keyTexts_.end();
}

void LanguageResource::DeleteKeyText(size_t index) {
    if (index < keyTexts_.size())
        keyTexts_.erase(keyTexts_.begin() + static_cast<std::ptrdiff_t>(index));
}

int LanguageResource::IndexOfLanguage(std::u16string_view name) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::u16string LanguageResource::LanguageName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= languages_.size())
        return {};
    return languages_[static_cast<size_t>(index)].name;
}

int LanguageResource::AddLanguage(std::u16string_view name) {
    int index = IndexOfLanguage(name);
    if (index >= 0)
        return index;
    languages_.push_back({std::u16string(name), {}});
    return static_cast<int>(languages_.size() - 1);
}

bool LanguageResource::DeleteLanguage(std::u16string_view name) {
    int index = IndexOfLanguage(name);
    if (index < 0)
        return false;
    languages_.erase(languages_.begin() + index);
    if (current_ == name)
        current_.clear();
    return true;
}

void LanguageResource::ClearLanguages() {
    languages_.clear();
    if (current_ != kKeyTextLanguage)
        current_.clear();
}

LanguageResource::Language* LanguageResource::FindLanguage(std::u16string_view name) {
    int index = IndexOfLanguage(name);
    return index < 0 ? nullptr : &languages_[static_cast<size_t>(index)];
}

const LanguageResource::Language* LanguageResource::FindLanguage(std::u16string_view name) const {
    int index = IndexOfLanguage(name);
    return index < 0 ? nullptr : &languages_[static_cast<size_t>(index)];
}

const TranslationTable* LanguageResource::Table(std::u16string_view name) const {
    const Language* language = FindLanguage(name);
    return language ? &language->table : nullptr;
}

void LanguageResource::SetTranslation(std::u16string_view language, std::u16string_view key,
                                      std::u16string_view translation) {
    Language& target = languages_[static_cast<size_t>(AddLanguage(language))];
    target.table.insert_or_assign(std::u16string(key), std::u16string(translation));
}

void LanguageResource::SetTable(std::u16string_view language,
                                const std::vector<std::u16string>& lines) {
    Language& target = languages_[static_cast<size_t>(AddLanguage(language))];
    target.table = TableFromLines(lines);
}

bool LanguageResource::SelectLanguage(std::u16string_view name) {
    if (name != kKeyTextLanguage && IndexOfLanguage(name) < 0)
        return false;
    current_ = name;
    return true;
}

const TranslationTable* LanguageResource::CurrentTable() const {
    if (current_.empty() || current_ == kKeyTextLanguage)
        return nullptr;
    return Table(current_);
}

std::u16string LanguageResource::Translate(std::u16string_view text) const {
    if (text.empty())
        return {};
    if (const TranslationTable* table = CurrentTable()) {
        auto found = table->find(text);
        if (found != table->end() && !found->second.empty())
            return found->second;
    }
    return std::u16string(text);
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == u'\r' && start < text.size() && text[start] == u'\n')
            ++start;
    }
    return lines;
}

std::u16string JoinLines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u"\r\n";
        text += lines[i];
    }
    return text;
}

std::vector<std::u16string> TableLines(const TranslationTable& table) {
    std::vector<std::u16string> lines;
    lines.reserve(table.size());
    for (const auto& [key, translation] : table)
        lines.push_back(key + u"=" + translation);
    return lines;
}

TranslationTable TableFromLines(const std::vector<std::u16string>& lines) {
    TranslationTable table;
    for (const auto& line : lines) {
        size_t equals = line.find(u'=');
        if (equals == std::u16string::npos || equals == 0)
            continue;
        // The first line of a key wins, as a lookup in the sorted lines would find it.
        table.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return table;
}

} // namespace zrv
