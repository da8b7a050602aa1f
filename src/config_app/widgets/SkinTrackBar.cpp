/*
 * Turns mouse positions into slider values and paints the bar from the slider position. Press,
 * move and release all go through MoveTo, which asks ValueAt for a snapped value and hands it to
 * QAbstractSlider. MinimumAtFarEnd decides the direction for both input and painting, so the two
 * agree.
 */
#include "config_app/widgets/SkinTrackBar.h"

#include "config_app/skin/SkinPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace zrv {

TSkinTrackBar::TSkinTrackBar(const QString& objectName, Qt::Orientation orientation,
                             QWidget* parent)
    : QAbstractSlider(parent) {
    setObjectName(objectName);
    setOrientation(orientation);
    setTracking(true);
    setAttribute(Qt::WA_Hover);
}

void TSkinTrackBar::SetFrequency(int frequency) {
    // ValueAt divides by the frequency, so it must be at least 1; zero and negative values become
    // 1.
    FFrequency = std::max(1, frequency);
    setSingleStep(FFrequency);
    setPageStep(FFrequency * 4);
}

QSize TSkinTrackBar::sizeHint() const {
    return orientation() == Qt::Horizontal ? QSize(200, 18) : QSize(18, 200);
}

bool TSkinTrackBar::MinimumAtFarEnd() const {
    // Horizontal: minimum on the left unless inverted. Vertical bars here show the minimum
    // at the bottom (the bar is turned round), unless inverted.
    return orientation() == Qt::Vertical ? !invertedAppearance() : invertedAppearance();
}

// The thumb's centre travels over the length minus one thumb. Example: a horizontal bar of 216 x
// 18 has a thumb of 16 and a travel of 200; with range 0 to 100 and frequency 10, x = 121 gives t
// = 0.565, 5.65 steps, rounded to 6, so 60.
int TSkinTrackBar::ValueAt(const QPointF& position) const {
    const bool vertical = orientation() == Qt::Vertical;
    const double thumb = std::min(vertical ? width() : height(), 16);
    const double length = (vertical ? height() : width()) - thumb;
    if (length <= 0) {
        // No room to travel: keep the value instead of dividing by zero or less.
        return value();
    }
    double t = ((vertical ? position.y() : position.x()) - thumb / 2) / length;
    t = std::clamp(t, 0.0, 1.0);
    if (MinimumAtFarEnd()) {
        t = 1.0 - t;
    }
    const double raw = minimum() + t * (maximum() - minimum());
    const double steps = std::round((raw - minimum()) / FFrequency);
    // Steps count from the minimum. The clamp matters when the range is no multiple of the
    // frequency: for 0 to 95 in tens, the far end rounds to 100 and becomes 95.
    return std::clamp(minimum() + static_cast<int>(steps) * FFrequency, minimum(), maximum());
}

void TSkinTrackBar::MoveTo(const QPointF& position) {
    setSliderPosition(ValueAt(position));
}

void TSkinTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool vertical = orientation() == Qt::Vertical;
    if (!FBack.isNull()) {
        painter.drawImage(rect(), FBack);
    }
    const int span = maximum() - minimum();
    // An empty range would divide by zero, so the thumb then stays at the minimum.
    const double fraction = span > 0 ? double(sliderPosition() - minimum()) / span : 0.0;
    skin::PaintTrackBar(painter, QRectF(rect()), vertical, MinimumAtFarEnd(), fraction,
                        FMouseOver || isSliderDown(), isEnabled());
}

void TSkinTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Set before MoveTo, because QAbstractSlider emits sliderMoved only while the slider is down.
    setSliderDown(true);
    MoveTo(event->position());
    event->accept();
}

void TSkinTrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (isSliderDown()) {
        MoveTo(event->position());
    }
}

void TSkinTrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isSliderDown()) {
        // The last position is applied before sliderReleased goes out, so its listeners see the
        // final value.
        MoveTo(event->position());
        setSliderDown(false);
    }
}

void TSkinTrackBar::enterEvent(QEnterEvent* event) {
    FMouseOver = true;
    update();
    QAbstractSlider::enterEvent(event);
}

void TSkinTrackBar::leaveEvent(QEvent* event) {
    FMouseOver = false;
    update();
    QAbstractSlider::leaveEvent(event);
}

} // namespace zrv
