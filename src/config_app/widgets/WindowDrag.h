// Moving a borderless window by its background: a left press that reaches the window itself
// (not a control that takes the click) starts a drag, moving the mouse with the button held
// moves the window, letting go ends it. The main window and the message boxes use it.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace zrv {

class WindowDrag : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s own mouse events; owned by the window.
    explicit WindowDrag(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPoint grip_; // where the press was, relative to the window's top left corner
    bool dragging_ = false;
};

} // namespace zrv
