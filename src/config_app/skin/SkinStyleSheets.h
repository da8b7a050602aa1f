// The style sheets of the few plain Qt controls on the skinned surface. Each goes on the
// control it styles, or on the page that holds the controls, never on the whole window: a
// window's style sheet makes Qt style every control inside it through the sheet, most of a
// millisecond of the window's start. The window's plain labels take the skin's text colour
// from the window's palette instead.
#pragma once

#include <QString>

namespace zrv::skin {

// The "VIRTUAL MOUSE" badge beside the title: white on the accent, rounded.
QString VirtualBadgeStyleSheet();
// The language box in the title row and its list.
QString LanguageBoxStyleSheet();
// The bar that shows the progress of a write into the mouse.
QString TimeBarStyleSheet();
// A page's section titles: labels with the property groupTitle set.
QString GroupTitleStyleSheet();
// The information page: its framed groups (property infoGroup), their titles, the muted lines
// (property muted) and the web address.
QString InfoPageStyleSheet();

} // namespace zrv::skin
