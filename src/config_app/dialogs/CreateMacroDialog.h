// The dialog that asks for the name of a new macro.
#pragma once

#include <string>

class QWidget;

namespace zrv {

constexpr int MacroNameMaxLength = 50;

// `name` receives the entered name cut to 50 characters on OK (or Enter in the text box),
// and is emptied otherwise. Answers 1 (OK) or 2 (CANCEL).
int ShowCreateMacroDialog(std::u16string& name, QWidget* parent = nullptr);

} // namespace zrv
