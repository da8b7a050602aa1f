// The process-wide translation that every user-visible text goes through. The language
// component publishes its current table here on each language switch; the last switch wins.
//
// Call it with the key text written as a literal, translate("CONFIG"), so that the key
// test finds the text in the code and checks that the shipped translations carry it.
#pragma once

#include "i18n/LanguageResource.h"

#include <memory>
#include <string>
#include <string_view>

namespace zrv {

// Empty for an empty text; the active table's non-empty translation; otherwise the text.
std::string translate(std::string_view text);
std::u16string translate(std::u16string_view text);

// Makes `table` the active translation; nullptr shows the key texts.
void SetActiveTranslation(std::shared_ptr<const TranslationTable> table);
// Publishes the current translation of a resource (a copy of its current table).
void SetActiveTranslation(const LanguageResource& resource);

} // namespace zrv
