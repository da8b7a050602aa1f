/*
 * Draws buttons, bars, check marks, window surfaces and number badges as vector shapes scaled from
 * the sizes passed in, with no picture or font. Each painter outside the unnamed namespace saves
 * the QPainter on entry and restores it before returning, so pens, brushes and clips set inside do
 * not leak to the caller. PaintButtonFace takes its outline, gradient, border and symbol from the
 * unnamed helpers and layers them from the face upwards. PaintNumberBadge sets a brush and leaves
 * the digits to PaintSegmentNumber. No state is kept between calls: hover, pressed and enabled
 * come in as arguments.
 */
#include "config_app/skin/SkinPainter.h"

#include "config_app/skin/SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <string>

namespace zrv::skin {

namespace {

// An alpha of -1 keeps the alpha byte of value, and 0 to 255 replaces it. Zero must count as a
// real alpha because PaintSurface fades out to Argb(Accent, 0).
QColor Argb(uint32_t value, int alpha = -1) {
    QColor colour = QColor::fromRgba(value);
    if (alpha >= 0) {
        colour.setAlpha(alpha);
    }
    return colour;
}

// The outline of a button kind: tabs have cut top corners, profile buttons lean like a
// parallelogram, the rest are rounded rectangles.
QPainterPath ButtonOutline(const QRectF& r, ButtonKind kind) {
    QPainterPath path;
    switch (kind) {
    case ButtonKind::Tab: {
        // The cut stops at 10 pixels and shrinks on low tabs so that the upright sides keep two
        // thirds of the height: a 24 high outline gets 8, a 32 high one gets 10.
        const double cut = std::min(10.0, r.height() / 3);
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + cut);
        path.lineTo(r.left() + cut, r.top());
        path.lineTo(r.right() - cut, r.top());
        path.lineTo(r.right(), r.top() + cut);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        break;
    }
    case ButtonKind::Profile: {
        // Outlines narrower than 48 pixels lean by a sixth of their width instead of 8, which
        // keeps the top and bottom edges at five sixths of the width.
        const double lean = std::min(8.0, r.width() / 6);
        path.moveTo(r.left() + lean, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right() - lean, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        break;
    }
    default:
        path.addRoundedRect(r, 3, 3);
        break;
    }
    return path;
}

// The gradient is tied to the corners of r, so it must be built from the same rectangle as the
// outline it fills. Pressed runs from dark at the top to bright at the bottom, the reverse of the
// other two states.
QLinearGradient FaceGradient(const QRectF& r, ButtonState state) {
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    switch (state) {
    case ButtonState::Normal:
        gradient.setColorAt(0, Argb(PanelRaised));
        gradient.setColorAt(1, Argb(Panel));
        break;
    case ButtonState::Hot:
        gradient.setColorAt(0, Argb(0xFF353A43));
        gradient.setColorAt(1, Argb(0xFF24282F));
        break;
    case ButtonState::Pressed:
        gradient.setColorAt(0, Argb(AccentDark));
        gradient.setColorAt(0.55, Argb(0xFFA3160B));
        gradient.setColorAt(1, Argb(Accent));
        break;
    }
    return gradient;
}

// Normal leaves the switch and takes the return at the end, so a value outside the three states
// also gets the plain border.
QColor BorderColour(ButtonState state) {
    switch (state) {
    case ButtonState::Hot:
        return Argb(Accent, 200);
    case ButtonState::Pressed:
        return Argb(AccentBright);
    case ButtonState::Normal:
        break;
    }
    return Argb(Border);
}

// Changes the pen and brush without saving them, relying on the save and restore in
// PaintButtonFace. A kind other than Minimise or Close gets the question mark.
void PaintWindowSymbol(QPainter& painter, const QRectF& r, ButtonKind kind, ButtonState state) {
    const QColor ink = state == ButtonState::Normal ? Argb(TextMuted) : Argb(Text);
    QPen pen(ink, std::max(1.5, r.width() / 12), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The symbol keeps to the middle 40% of the button in both directions: in a 23 pixel square it
    // is 9.2 pixels wide, starting 6.9 from the left.
    const QRectF s =
        r.adjusted(r.width() * 0.3, r.height() * 0.3, -r.width() * 0.3, -r.height() * 0.3);
    if (kind == ButtonKind::Minimise) {
        painter.drawLine(QPointF(s.left(), s.bottom()), QPointF(s.right(), s.bottom()));
    } else if (kind == ButtonKind::Close) {
        painter.drawLine(s.topLeft(), s.bottomRight());
        painter.drawLine(s.topRight(), s.bottomLeft());
    } else {
        // A question mark: a hook over the top ending in a short stem, and a dot.
        const QRectF arc(s.left() + s.width() * 0.1, s.top(), s.width() * 0.8, s.height() * 0.5);
        QPainterPath hook;
        // Qt counts angles anticlockwise from three o'clock. The hook starts at 160 degrees, on
        // the left, and sweeps 225 clockwise over the top to -65, just right of the bottom.
        // Without arcMoveTo, arcTo would first draw a line from the path's origin.
        hook.arcMoveTo(arc, 160);
        hook.arcTo(arc, 160, -225);
        hook.lineTo(QPointF(s.center().x(), s.top() + s.height() * 0.62));
        hook.lineTo(QPointF(s.center().x(), s.top() + s.height() * 0.72));
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QPointF(s.center().x(), s.bottom()), pen.widthF() * 0.6,
                            pen.widthF() * 0.6);
    }
}

} // namespace

void PaintButtonFace(QPainter& painter, const QRectF& rect, ButtonKind kind, ButtonState state) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving each edge in by half a pixel puts the 1 pixel border on pixel centres, so on whole
    // coordinates it stays sharp and inside rect.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath outline = ButtonOutline(r, kind);
    const bool windowButton =
        kind == ButtonKind::Minimise || kind == ButtonKind::Close || kind == ButtonKind::Help;
    // At rest a window button is only a translucent patch without a border, so the header shows
    // through; the other buttons have their full face in every state.
    if (windowButton && state == ButtonState::Normal) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Argb(Panel, 160));
    } else {
        painter.setPen(QPen(BorderColour(state), 1));
        painter.setBrush(FaceGradient(r, state));
    }
    // Replaces the gradient chosen just above, so this has to come before drawPath. The border
    // colour for the state stays.
    if (windowButton && kind == ButtonKind::Close && state != ButtonState::Normal) {
        painter.setBrush(state == ButtonState::Hot ? Argb(Accent) : Argb(AccentDark));
    }
    painter.drawPath(outline);
    if (!windowButton) {
        // A thin accent line along the bottom edge: faint at rest, full when touched.
        const int alpha = state == ButtonState::Normal ? 90 : 255;
        // The strips below are plain rectangles as wide as r; the clip trims them to the cut or
        // leaning sides of the outline.
        painter.setClipPath(outline);
        painter.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), Argb(Accent, alpha));
        if (state != ButtonState::Pressed) {
            painter.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), Argb(0xFFFFFFFF, 18));
        }
        painter.setClipping(false);
    }
    if (kind == ButtonKind::Assign) {
        // A small notch on the left that marks an assignment slot.
        painter.setPen(Qt::NoPen);
        // The pressed face is itself red, so the notch changes to the text colour to remain
        // visible.
        painter.setBrush(Argb(state == ButtonState::Pressed ? Text : Accent));
        painter.drawRect(QRectF(r.left() + 3, r.top() + 5, 2, r.height() - 10));
    }
    if (windowButton) {
        PaintWindowSymbol(painter, r, kind, state);
    }
    painter.restore();
}

// The groove is shaded across its thickness, left to right when vertical and top to bottom when
// horizontal. The value ticks is the number of intervals, so 10 gives nine marks and none at the
// ends; 1 or less gives none and never reaches the division.
void PaintIndicatorBar(QPainter& painter, const QRectF& rect, bool vertical, int ticks) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient groove(vertical ? r.topLeft() : r.topLeft(),
                           vertical ? r.topRight() : r.bottomLeft());
    groove.setColorAt(0, Argb(BackgroundDeep));
    groove.setColorAt(1, Argb(PanelRaised));
    painter.setPen(QPen(Argb(Border), 1));
    painter.setBrush(groove);
    // Half the shorter side makes the ends full semicircles whichever way the bar lies.
    const double radius = std::min(r.width(), r.height()) / 2;
    painter.drawRoundedRect(r, radius, radius);
    painter.setPen(QPen(Argb(BorderLight, 150), 1));
    for (int i = 1; i < ticks; ++i) {
        const double t = static_cast<double>(i) / ticks;
        if (vertical) {
            const double y = r.top() + t * r.height();
            // Every fifth mark reaches to 2 pixels from the edges, while the others cover the
            // middle 40%. With an inner width of 13 that is 9 pixels against 5.2.
            const double inset = (i % 5 == 0) ? 2 : r.width() * 0.3;
            painter.drawLine(QPointF(r.left() + inset, y), QPointF(r.right() - inset, y));
        } else {
            const double x = r.left() + t * r.width();
            const double inset = (i % 5 == 0) ? 2 : r.height() * 0.3;
            painter.drawLine(QPointF(x, r.top() + inset), QPointF(x, r.bottom() - inset));
        }
    }
    painter.restore();
}

// The knob's centre travels along a groove that is shorter than rect by one thumb. For a
// horizontal bar of 180 by 14 the thumb is 14 and the groove runs from 7 to 173; a fraction of
// 0.25 fills 41.5 pixels and puts the centre at 48.5, or at 131.5 when reversed.
void PaintTrackBar(QPainter& painter, const QRectF& rect, bool vertical, bool reversed,
                   double fraction, bool hot, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A value outside the range would otherwise push the knob off the groove and give the filled
    // part a negative or excessive length.
    fraction = std::clamp(fraction, 0.0, 1.0);
    const double thumb = std::min(vertical ? rect.width() : rect.height(), 16.0);
    const double grooveThickness = 4;
    QRectF groove;
    if (vertical) {
        // Half a thumb is left free at both ends so that the knob stays within rect at fractions 0
        // and 1.
        groove = QRectF(rect.center().x() - grooveThickness / 2, rect.top() + thumb / 2,
                        grooveThickness, rect.height() - thumb);
    } else {
        groove = QRectF(rect.left() + thumb / 2, rect.center().y() - grooveThickness / 2,
                        rect.width() - thumb, grooveThickness);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Argb(BackgroundDeep));
    painter.drawRoundedRect(groove.adjusted(-1, -1, 1, 1), 3, 3);
    // The filled part grows from the start end: left, or bottom for a reversed vertical bar.
    QRectF filled = groove;
    QPointF centre;
    if (vertical) {
        const double length = groove.height() * fraction;
        if (reversed) {
            // setTop moves only the top edge and keeps the bottom, so the fill grows upwards;
            // setHeight in the other branch keeps the top and grows downwards. setLeft and
            // setWidth pair up likewise.
            filled.setTop(groove.bottom() - length);
            centre = QPointF(groove.center().x(), groove.bottom() - length);
        } else {
            filled.setHeight(length);
            centre = QPointF(groove.center().x(), groove.top() + length);
        }
    } else {
        const double length = groove.width() * fraction;
        if (reversed) {
            filled.setLeft(groove.right() - length);
            centre = QPointF(groove.right() - length, groove.center().y());
        } else {
            filled.setWidth(length);
            centre = QPointF(groove.left() + length, groove.center().y());
        }
    }
    QLinearGradient fill(filled.topLeft(), vertical ? filled.bottomLeft() : filled.topRight());
    fill.setColorAt(0, Argb(enabled ? AccentDark : Border));
    fill.setColorAt(1, Argb(enabled ? Accent : BorderLight));
    painter.setBrush(fill);
    painter.drawRoundedRect(filled, 2, 2);
    QRadialGradient knob(centre, thumb / 2);
    knob.setColorAt(0, Argb(enabled ? Text : TextMuted));
    knob.setColorAt(1, Argb(enabled ? 0xFFB0B5BD : Border));
    painter.setBrush(knob);
    painter.setPen(QPen(Argb(hot && enabled ? AccentBright : Border), hot ? 2 : 1));
    // The radius is 1 less than half the thumb to leave room for the outline: with a thumb of 14
    // the circle has radius 6, and a 2 pixel pen reaches exactly 7.
    painter.drawEllipse(centre, thumb / 2 - 1, thumb / 2 - 1);
    painter.restore();
}

void PaintCheckBox(QPainter& painter, const QRectF& box, bool checked, bool hot, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Argb(hot && enabled ? Accent : BorderLight), 1));
    painter.setBrush(checked && enabled ? Argb(Accent) : Argb(BackgroundDeep));
    // A ticked but disabled box is filled with the grey border colour, which still sets it apart
    // from an empty box without using the accent.
    if (checked && !enabled) {
        painter.setBrush(Argb(Border));
    }
    painter.drawRoundedRect(r, 2, 2);
    if (checked) {
        QPainterPath tick;
        // The tick's three points are fractions of the box, so it scales along: down from the left
        // to its low point at 42% across, then up to the right.
        tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
        tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.3);
        painter.setPen(QPen(Argb(Text), std::max(1.5, r.width() / 8), Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.restore();
}

void PaintRadio(QPainter& painter, const QRectF& box, bool checked, bool hot, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Argb(hot && enabled ? Accent : BorderLight), 1));
    painter.setBrush(Argb(BackgroundDeep));
    painter.drawEllipse(r);
    if (checked) {
        // The gradient's radius is half the box but the dot's is only 0.3 of it, so the dot ends
        // 60% of the way through the gradient and its rim is not yet the full outer colour.
        QRadialGradient dot(r.center(), r.width() / 2);
        dot.setColorAt(0, Argb(enabled ? AccentBright : BorderLight));
        dot.setColorAt(1, Argb(enabled ? AccentDark : Border));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(r.center(), r.width() * 0.3, r.height() * 0.3);
    }
    painter.restore();
}

// headerHeight is measured from the top of rect, whereas footerTop is a y coordinate in the
// painter's system. For a surface of 801 by 638 at the origin, a footerTop of 566 gives a band 72
// high; 0, or a value at or below the bottom edge, gives none.
void PaintSurface(QPainter& painter, const QRectF& rect, int headerHeight, int footerTop) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(rect.topLeft(), rect.bottomLeft());
    base.setColorAt(0, Argb(Background));
    base.setColorAt(1, Argb(BackgroundDeep));
    painter.fillRect(rect, base);
    // Faint diagonal lines give the surface a brushed texture without drawing attention.
    painter.setClipRect(rect);
    painter.setPen(QPen(Argb(0xFFFFFFFF, 6), 1));
    // Each line rises at 45 degrees, ending one rect height to the right of its start. Starting
    // that far left of rect is what covers the upper left corner, and the clip removes the parts
    // outside.
    for (double x = rect.left() - rect.height(); x < rect.right(); x += 6) {
        painter.drawLine(QPointF(x, rect.bottom()), QPointF(x + rect.height(), rect.top()));
    }
    QRadialGradient glow(QPointF(rect.center().x(), rect.top() + rect.height() * 0.35),
                         rect.width() * 0.6);
    glow.setColorAt(0, Argb(Accent, 22));
    glow.setColorAt(1, Argb(Accent, 0));
    painter.fillRect(rect, glow);
    if (headerHeight > 0) {
        const QRectF header(rect.left(), rect.top(), rect.width(), headerHeight);
        QLinearGradient band(header.topLeft(), header.bottomLeft());
        band.setColorAt(0, Argb(PanelRaised));
        band.setColorAt(1, Argb(Panel));
        painter.fillRect(header, band);
        QLinearGradient line(header.bottomLeft(), header.bottomRight());
        line.setColorAt(0, Argb(Accent, 0));
        line.setColorAt(0.5, Argb(Accent));
        line.setColorAt(1, Argb(Accent, 0));
        painter.fillRect(QRectF(header.left(), header.bottom() - 2, header.width(), 2), line);
    }
    // The footer is translucent, so the texture and glow drawn before it still show faintly.
    if (footerTop > 0 && footerTop < rect.bottom()) {
        const QRectF footer(rect.left(), footerTop, rect.width(), rect.bottom() - footerTop);
        painter.fillRect(footer, Argb(Panel, 200));
        painter.fillRect(QRectF(footer.left(), footer.top(), footer.width(), 1), Argb(Border));
    }
    painter.setClipping(false);
    // The frame comes last because the header and footer fills would cover its edges.
    painter.setPen(QPen(Argb(Border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void PaintWarningSign(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(rect.width(), rect.height());
    // The sign is drawn in the largest centred square, so a rect of 60 by 40 leaves 10 pixels free
    // on the left and right.
    const QRectF r(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    QPainterPath triangle;
    triangle.moveTo(r.center().x(), r.top() + side * 0.06);
    triangle.lineTo(r.right() - side * 0.04, r.bottom() - side * 0.08);
    triangle.lineTo(r.left() + side * 0.04, r.bottom() - side * 0.08);
    triangle.closeSubpath();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, Argb(AccentBright));
    fill.setColorAt(1, Argb(AccentDark));
    painter.setPen(QPen(Argb(AccentBright), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Argb(Text));
    const double barWidth = side * 0.1;
    painter.drawRoundedRect(
        QRectF(r.center().x() - barWidth / 2, r.top() + side * 0.34, barWidth, side * 0.3),
        barWidth / 2, barWidth / 2);
    painter.drawEllipse(QPointF(r.center().x(), r.top() + side * 0.76), barWidth * 0.6,
                        barWidth * 0.6);
    painter.restore();
}

// Fills the bars with the painter's current brush, so the caller must set one first. Only the
// height of rect sets the digit size; the number is centred and may run past the sides. At height
// 10 a digit is 5.5 wide with gaps of 1.8, so two digits take 12.8.
void PaintSegmentNumber(QPainter& painter, const QRectF& rect, int number) {
    // Segments a..g of each digit, the usual seven-segment order.
    static constexpr std::array<unsigned char, 10> Segments{0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                            0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Negative numbers are shown as 0. This also keeps a minus sign out of the table lookup below.
    const std::string digits = std::to_string(std::max(0, number));
    const double height = rect.height();
    const double width = height * 0.55;
    const double gap = height * 0.18;
    const double thickness = std::max(1.2, height * 0.16);
    const double total = digits.size() * width + (digits.size() - 1) * gap;
    double left = rect.center().x() - total / 2;
    const double top = rect.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (char digit : digits) {
        const unsigned mask = Segments[static_cast<size_t>(digit - '0')];
        const double half = height / 2;
        // A one is only the right-hand bars; draw them in the middle of the digit's cell.
        const double shift = digit == '1' ? -(width - thickness) / 2 : 0;
        // At height 10 the shift is -1.95, which brings the right-hand bars from 3.9 to 1.95 and
        // so centres them in the 5.5 wide cell.
        left += shift;
        const std::array<QRectF, 7> bars{{
            {left, top, width, thickness},                           // a
            {left + width - thickness, top, thickness, half},        // b
            {left + width - thickness, top + half, thickness, half}, // c
            {left, top + height - thickness, width, thickness},      // d
            {left, top + half, thickness, half},                     // e
            {left, top, thickness, half},                            // f
            {left, top + half - thickness / 2, width, thickness},    // g
        }};
        for (size_t s = 0; s < bars.size(); ++s) {
            // Bit s of the mask switches on bars[s], so the order of the bars and the bits of the
            // table must change together.
            if (mask & (1u << s)) {
                painter.drawRoundedRect(bars[s], thickness / 2.5, thickness / 2.5);
            }
        }
        // Subtracting the shift undoes it, so the next digit starts at its regular place after a
        // one too.
        left += width + gap - shift;
    }
    painter.restore();
}

void PaintNumberBadge(QPainter& painter, const QPointF& centre, double radius, int number) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight sits up and to the left of the centre. Its radius of 1.4 lets the dark end
    // fall almost exactly on the far lower right rim, about 1.42 radii away.
    QRadialGradient fill(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    fill.setColorAt(0, Argb(AccentBright));
    fill.setColorAt(1, Argb(AccentDark));
    painter.setPen(QPen(Argb(Text, 200), 1.2));
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    // PaintSegmentNumber sets no brush of its own; without this line the digits would be filled
    // with the badge's gradient.
    painter.setBrush(Argb(Text));
    const double digitHeight = radius * 1.0;
    PaintSegmentNumber(
        painter, QRectF(centre.x() - radius, centre.y() - digitHeight / 2, radius * 2, digitHeight),
        number);
    painter.restore();
}

} // namespace zrv::skin
