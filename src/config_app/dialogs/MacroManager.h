// The macro manager window: create and delete macros, record keyboard input into a macro,
// edit its actions, delays and loops. It edits `macroSet` in place; OK saves the database
// file.
#pragma once

#include <string>

class QWidget;

namespace zrv {

class TuiMacroSetClass;

// Opens on the macro named `macroName` when one has that exact name. On result 1 (OK)
// `macroName` receives the name of the macro current at closing (at most 50 characters);
// otherwise it is left as it came. Answers 1 (OK) or 2 (CANCEL / close).
int ShowMacroManager(TuiMacroSetClass& macroSet, std::u16string& macroName,
                     QWidget* parent = nullptr);

} // namespace zrv
