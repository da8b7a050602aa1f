/*
 * Filters the window's own mouse events and moves the window with the left button held. The press
 * stores the grip, each move places the window from it, and a release ends the drag.
 */
#include "config_app/widgets/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace zrv {

WindowDrag::WindowDrag(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        dragging_ = true;
        // Example: window at (100, 50), press at (130, 70), grip (30, 20); a move to (230, 170)
        // puts the window at (200, 150).
        grip_ = press->globalPosition().toPoint() - window_.frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // A release the window never saw (outside it, or a grab ended) leaves no drag behind.
        dragging_ = dragging_ && (move->buttons() & Qt::LeftButton);
        if (!dragging_)
            return false;
        window_.move(move->globalPosition().toPoint() - grip_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        // Not consumed, so the window still gets its release.
        return false;
    default:
        return false;
    }
}

} // namespace zrv
