// The readable source of the shipped translations: a tab-separated text, one row per key
// text and one column per language. Lines starting with '#' and empty lines are skipped.
// The first other line names the columns by short ID, the key texts' language first:
//   0409<TAB>0804<TAB>0404
//   APPLY<TAB>应用<TAB>套用
#pragma once

#include "i18n/LanguageResource.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zrv {

struct TranslationSource {
    struct Row {
        std::string key;
        std::vector<std::string> translations; // one per entry of `languages`
        int line = 0;
    };
    std::string keyLanguage;            // "0409"
    std::vector<std::string> languages; // the translation columns, "0804", "0404"
    std::vector<Row> rows;
};

// False with a message naming the line for: a missing header, a row with another number of
// columns, an empty key, a key with '=' or a line break, a key given twice.
bool ParseTranslationSource(std::string_view text, TranslationSource& source, std::string& error);

// Which columns go into a resource, in order, and the name each gets there
// ({"0804", "CH"}). The key language's column holds the key texts themselves.
using LanguageSelection = std::vector<std::pair<std::string, std::string>>;

// The key language, then every translation column, each under its own short ID.
LanguageSelection AllLanguages(const TranslationSource& source);

// The key texts in row order and one table per selected column. False with a message when
// a selected column does not exist.
bool BuildLanguageResource(const TranslationSource& source, const LanguageSelection& selection,
                           LanguageResource& resource, std::string& error);

} // namespace zrv
