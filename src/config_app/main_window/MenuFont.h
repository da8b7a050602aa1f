// The font family of the assignment menu's items for each language.
#pragma once

#include <QString>

namespace zrv {

// "Verdana" for English ("0409") and "黑体" for both Chinese languages ("0804", "0404"), so
// Chinese captions get a CJK face; empty for any other language, which keeps the menu's
// current font.
QString MenuFontFamilyForLanguage(const QString& shortId);

// False for the Chinese languages, whose glyphs must not be slanted.
bool LanguageTakesItalic(const QString& shortId);

} // namespace zrv
