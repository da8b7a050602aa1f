// Where a popup menu level opens relative to its target, and how it is kept on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace zrv {

enum class TPopupPlacement { Bottom, Top, Left, Right, Center, Mouse, MouseCenter, Absolute };

struct TPopupPlacementInput {
    TPopupPlacement Placement = TPopupPlacement::Bottom;
    QRect Target;       // the target control, screen coordinates
    QRect TargetWindow; // the window that holds the target, screen coordinates
    QSize PopupSize;
    QRect Screen;                            // the screen the target is on
    QPoint Mouse;                            // the mouse position, screen coordinates
    std::optional<QRect> PlacementRectangle; // screen coordinates, replaces the target
};

// The popup's top-left corner. A popup that would reach the screen's right edge beside its
// target opens on the left of the target's window instead (with a placement rectangle: one
// target width further left and 20 pixels lower). It is then kept inside the screen.
QPoint PlacePopup(const TPopupPlacementInput& input);

} // namespace zrv
