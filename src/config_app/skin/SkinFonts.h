// The skinned window's fonts, named once: the window's text and the titles (the window
// title, tabs, profile buttons, DPI levels).
#pragma once

namespace zrv::skin_fonts {

inline constexpr const char* Text = "Tahoma";
inline constexpr int TextPointSize = 9;
inline constexpr const char* Title = "Futura Std Medium";

} // namespace zrv::skin_fonts
