// The language resource: key texts and, per language, a table of translations. Its byte
// layout is the one of "ui.local", of ".Local" files and of built-in resources:
//   string  key texts, one per line, lines separated by CR LF
//   int32   language count N
//   N times string  language name (short ID such as "0804")
//   N times string  table: lines "key text=translation" separated by CR LF
// Every integer is 32-bit little-endian; a string is a 32-bit count of UTF-16 code units
// followed by the units (UTF-16 little-endian, no terminator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zrv {

// Key text -> translation, ordered by code units (case-sensitive).
using TranslationTable = std::map<std::u16string, std::u16string, std::less<>>;

class LanguageResource {
public:
    // The name that selects the key texts themselves.
    static constexpr std::u16string_view kKeyTextLanguage = u"en";

    // ---- key texts
    const std::vector<std::u16string>& KeyTexts() const { return keyTexts_; }
    void SetKeyTexts(std::vector<std::u16string> keyTexts) { keyTexts_ = std::move(keyTexts); }
    // Appends a key text unless it is empty or already present; true when appended.
    bool AddKeyText(std::u16string_view text);
    bool HasKeyText(std::u16string_view text) const;
    // Removes the key text at `index`; ignored when out of range.
    void DeleteKeyText(size_t index);

    // ---- languages
    size_t LanguageCount() const { return languages_.size(); }
    // -1 when absent.
    int IndexOfLanguage(std::u16string_view name) const;
    // Empty when the index is out of range.
    std::u16string LanguageName(int index) const;
    // Adds the language with an empty table unless present; returns its index.
    int AddLanguage(std::u16string_view name);
    // Removes the language; false when absent. If it was current, no language is current.
    bool DeleteLanguage(std::u16string_view name);
    void ClearLanguages();
    // The table of a language; nullptr when absent.
    const TranslationTable* Table(std::u16string_view name) const;
    // Sets the translation of `key` in the language (added when missing). An empty
    // translation is kept as such: Translate then gives the key text.
    void SetTranslation(std::u16string_view language, std::u16string_view key,
                        std::u16string_view translation);
    // Replaces a language's table by "key=translation" lines (lines without '=' are dropped).
    void SetTable(std::u16string_view language, const std::vector<std::u16string>& lines);

    // ---- current language and translation
    // Switches to a language of the list, or to the key texts for "en". A name that is not
    // in the list keeps the current translation; returns false then.
    bool SelectLanguage(std::u16string_view name);
    // The current language's name; empty when none was selected.
    const std::u16string& CurrentLanguage() const { return current_; }
    // The current table; nullptr when no language or the key texts are selected.
    const TranslationTable* CurrentTable() const;
    // Empty for an empty text; the current table's non-empty translation of the text;
    // otherwise the text itself.
    std::u16string Translate(std::u16string_view text) const;

    // ---- streams
    // Replaces the whole resource by the stream. A damaged stream (a count or length
    // beyond the bytes that remain, bytes left over) changes nothing and returns false with
    // the reason in `error`.
    bool LoadFromBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);
    bool LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    std::vector<uint8_t> SaveToBytes() const;
    // Writes a temporary file beside the target and renames it over the target.
    bool SaveToFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    struct Language {
        std::u16string name;
        TranslationTable table;
    };
    Language* FindLanguage(std::u16string_view name);
    const Language* FindLanguage(std::u16string_view name) const;

    std::vector<std::u16string> keyTexts_;
    std::vector<Language> languages_;
    std::u16string current_;
};

// Lines of a CR LF (or LF or CR) separated text; a final line break adds no empty line.
std::vector<std::u16string> SplitLines(std::u16string_view text);
std::u16string JoinLines(const std::vector<std::u16string>& lines);
// "key=translation" lines of a table, in its order.
std::vector<std::u16string> TableLines(const TranslationTable& table);
TranslationTable TableFromLines(const std::vector<std::u16string>& lines);

} // namespace zrv
