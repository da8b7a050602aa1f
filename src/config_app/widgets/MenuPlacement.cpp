/*
 * Computes a popup's top-left corner in three steps: the corner its placement asks for, a shift
 * when there is no room on the right, then a clamp to the screen. It keeps no state and works on
 * the input alone.
 */
#include "config_app/widgets/MenuPlacement.h"

#include <algorithm>

namespace zrv {

namespace {

QPoint AnchoredPosition(const TPopupPlacementInput& in) {
    const QRect anchor = in.PlacementRectangle.value_or(in.Target);
    const QSize size = in.PopupSize;
    switch (in.Placement) {
    case TPopupPlacement::Bottom:
        // QRect::bottom() is top + height - 1, hence the + 1: an anchor with top 100 and height 30
        // puts the popup at y = 130. Right uses the same correction.
        return {anchor.left(), anchor.bottom() + 1};
    case TPopupPlacement::Top:
        return {anchor.left(), anchor.top() - size.height()};
    case TPopupPlacement::Left:
        return {anchor.left() - size.width(), anchor.top()};
    case TPopupPlacement::Right:
        return {anchor.right() + 1, anchor.top()};
    case TPopupPlacement::Center:
        return anchor.center() - QPoint(size.width() / 2, size.height() / 2);
    case TPopupPlacement::Mouse:
        return in.Mouse;
    case TPopupPlacement::MouseCenter:
        return in.Mouse - QPoint(size.width() / 2, size.height() / 2);
    case TPopupPlacement::Absolute:
        return anchor.topLeft();
    }
    return anchor.topLeft();
}

} // namespace

QPoint PlacePopup(const TPopupPlacementInput& in) {
    QPoint position = AnchoredPosition(in);
    const int screenRightEnd = in.Screen.x() + in.Screen.width();
    // The test uses the target even when a placement rectangle is given, and runs for every
    // placement. With the screen ending at 1920, a target at 1700 that is 100 wide and a popup of
    // 150, 1950 >= 1920 moves the popup; an exact touch does too.
    if (in.Target.left() + in.Target.width() + in.PopupSize.width() >= screenRightEnd) {
        if (in.PlacementRectangle) {
            position += QPoint(-in.Target.width(), 20);
        } else {
            position.setX(in.TargetWindow.left() - in.PopupSize.width());
        }
    }
    // Keep the whole popup on the screen (the left and bottom edges included).
    const int maxX = screenRightEnd - in.PopupSize.width();
    const int maxY = in.Screen.y() + in.Screen.height() - in.PopupSize.height();
    // The outer max lets the left and top edges win when the popup is larger than the screen: at
    // width 900 on a screen from 0 to 800, maxX is -100 and x becomes 0.
    position.setX(std::max(in.Screen.x(), std::min(position.x(), maxX)));
    position.setY(std::max(in.Screen.y(), std::min(position.y(), maxY)));
    return position;
}

} // namespace zrv
