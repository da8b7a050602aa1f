/*
 * Paints the mouse pictures and the program icon with QPainter, without any source images. The top
 * views share one outline and one body rectangle, so their shells coincide; the side view has a
 * profile of its own but uses the same shading. Painting runs from back to front: shell, details
 * or lights, then the numbered callouts where a picture has them. Outlines and shading scale with
 * their rectangle, while many details use fixed canvas pixels.
 */
#include "MousePictures.h"

#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zrvskin {

using namespace zrv::skin;

namespace {

// With the default of -1 the alpha inside `value` is kept. Zero cannot mean "not given", because
// gradients here pass it for full transparency.
QColor Argb(uint32_t value, int alpha = -1) {
    QColor colour = QColor::fromRgba(value);
    if (alpha >= 0) {
        colour.setAlpha(alpha);
    }
    return colour;
}

QImage NewCanvas(Size size) {
    QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

// The mouse seen from above, symmetric about the vertical centre line of `b`.
QPainterPath TopBodyPath(const QRectF& b) {
    const double cx = b.center().x();
    const double w = b.width();
    const double h = b.height();
    // Maps fractions of the rectangle to points: fx counts from the centre line, fy from the top.
    // For the 150 x 352 body at (105, 40), at(-0.43, 0.22) is (115.5, 117.44).
    auto at = [&](double fx, double fy) { return QPointF(cx + fx * w, b.top() + fy * h); };
    QPainterPath path;
    path.moveTo(at(0, 0));
    path.cubicTo(at(-0.28, 0.0), at(-0.42, 0.06), at(-0.43, 0.22));
    path.cubicTo(at(-0.44, 0.40), at(-0.40, 0.52), at(-0.45, 0.70));
    path.cubicTo(at(-0.50, 0.90), at(-0.30, 1.0), at(0, 1.0));
    // The right half repeats the left half's points with the sign of fx changed and in reverse
    // order. A change to one side needs the same change on the other to keep the outline
    // symmetric.
    path.cubicTo(at(0.30, 1.0), at(0.50, 0.90), at(0.45, 0.70));
    path.cubicTo(at(0.40, 0.52), at(0.44, 0.40), at(0.43, 0.22));
    path.cubicTo(at(0.42, 0.06), at(0.28, 0.0), at(0, 0));
    path.closeSubpath();
    return path;
}

// Leaves its pen and brush set on the painter, so the next drawing step has to choose its own.
void FillBody(QPainter& painter, const QPainterPath& body, const QRectF& b) {
    // The light centre sits a little left of the middle. For the top view it is (162, 198.4) with
    // a radius of about 218.
    QRadialGradient shade(QPointF(b.center().x() - b.width() * 0.12, b.top() + b.height() * 0.45),
                          b.height() * 0.62);
    shade.setColorAt(0, Argb(BodyLight));
    shade.setColorAt(0.7, Argb(0xFF25282E));
    shade.setColorAt(1, Argb(BodyDark));
    painter.setPen(QPen(Argb(BorderLight), 1.5));
    painter.setBrush(shade);
    painter.drawPath(body);
    // A soft highlight along the left flank gives the shell some volume.
    painter.save();
    // fillRect covers the whole rectangle, so the clip holds the sheen inside the shell. The
    // restore below lifts the clip again for what is drawn later.
    painter.setClipPath(body);
    QLinearGradient sheen(b.topLeft(), b.topRight());
    // White at alpha 0 on both sides of the peak lets the sheen fade by opacity alone, with no
    // shift in colour.
    sheen.setColorAt(0, Argb(0xFFFFFFFF, 0));
    sheen.setColorAt(0.3, Argb(0xFFFFFFFF, 22));
    sheen.setColorAt(0.5, Argb(0xFFFFFFFF, 0));
    painter.fillRect(b, sheen);
    painter.restore();
}

void DrawLeader(QPainter& painter, Point callout, Point spot) {
    painter.setPen(QPen(Argb(TextMuted, 200), 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(callout.x, callout.y), QPointF(spot.x, spot.y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Argb(AccentBright));
    painter.drawEllipse(QPointF(spot.x, spot.y), 3, 3);
}

// callouts[i] belongs to spots[i], so both arrays need at least `count` entries. Numbers follow
// the index: with firstNumber 9, the third badge shows 11.
void DrawCallouts(QPainter& painter, const Point* callouts, const Point* spots, int count,
                  int firstNumber) {
    for (int i = 0; i < count; ++i) {
        DrawLeader(painter, callouts[i], spots[i]);
    }
    // A second loop, so that the badges cover the line ends and no later leader crosses a badge.
    for (int i = 0; i < count; ++i) {
        PaintNumberBadge(painter, QPointF(callouts[i].x, callouts[i].y), CalloutRadius,
                         firstNumber + i);
    }
}

void DrawTopDetails(QPainter& painter, const QPainterPath& body, const QRectF& b) {
    const double cx = b.center().x();
    painter.save();
    // The button edge spans the full rectangle, which is wider than the shell at that height; the
    // clip ends it at the outline.
    painter.setClipPath(body);
    // Split between the two main buttons and the rear edge of the buttons.
    painter.setPen(QPen(Argb(BackgroundDeep), 2.5));
    painter.drawLine(QPointF(cx, b.top()), QPointF(cx, b.top() + b.height() * 0.37));
    QPainterPath buttonEdge;
    buttonEdge.moveTo(b.left(), b.top() + b.height() * 0.40);
    // The control point at 0.33 pulls the middle of the curve to 0.365 of the height, so the split
    // line, which ends at 0.37, just reaches it.
    buttonEdge.quadTo(QPointF(cx, b.top() + b.height() * 0.33),
                      QPointF(b.right(), b.top() + b.height() * 0.40));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(buttonEdge);
    painter.restore();

    // Wheel with ridges and an accent glow.
    const QRectF wheel(cx - 10, 68, 20, 42);
    // The wheel and the buttons below use fixed vertical positions. Moving or resizing the body
    // rectangle does not carry them along.
    QRadialGradient glow(wheel.center(), 30);
    glow.setColorAt(0, Argb(Accent, 110));
    glow.setColorAt(1, Argb(Accent, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    // The ellipse is 34 high on either side but the gradient ends at 30; beyond that Qt repeats
    // the last colour, which is transparent, so no edge shows.
    painter.drawEllipse(wheel.center(), 30, 34);
    QLinearGradient wheelFill(wheel.topLeft(), wheel.topRight());
    wheelFill.setColorAt(0, Argb(BackgroundDeep));
    wheelFill.setColorAt(0.5, Argb(0xFF4A4F58));
    wheelFill.setColorAt(1, Argb(BackgroundDeep));
    painter.setBrush(wheelFill);
    painter.setPen(QPen(Argb(Border), 1));
    painter.drawRoundedRect(wheel, 8, 8);
    painter.setPen(QPen(Argb(BackgroundDeep, 200), 1));
    // The wheel spans 68 to 110, so the ridges run from 73 to 105 in steps of 4, nine in all.
    for (double y = wheel.top() + 5; y < wheel.bottom() - 3; y += 4) {
        painter.drawLine(QPointF(wheel.left() + 4, y), QPointF(wheel.right() - 4, y));
    }
    // DPI buttons behind the wheel, edge buttons, the profile button on the palm.
    painter.setPen(QPen(Argb(BorderLight), 1));
    painter.setBrush(Argb(Panel));
    painter.drawRoundedRect(QRectF(cx - 9, 143, 18, 12), 3, 3);
    painter.drawRoundedRect(QRectF(cx - 9, 169, 18, 12), 3, 3);
    // The edge buttons mirror each other about x = 180: one starts 64 to the left, the other ends
    // at 244, 64 to the right.
    painter.drawRoundedRect(QRectF(116, 186, 12, 28), 4, 4);
    painter.drawRoundedRect(QRectF(232, 186, 12, 28), 4, 4);
    painter.drawEllipse(QPointF(cx, 318), 9, 9);
}

void DrawLightZones(QPainter& painter, const QPainterPath& body, const QRectF& b) {
    const double cx = b.center().x();
    painter.save();
    painter.setClipPath(body);
    // Light strips along both flanks.
    for (double side : {-1.0, 1.0}) {
        // The 5 is half the strip's width, which centres it on its offset. With cx 180 and width
        // 150 the strips cover x 115 to 125 and 235 to 245.
        const QRectF strip(cx + side * b.width() * 0.40 - 5, b.top() + b.height() * 0.45, 10,
                           b.height() * 0.42);
        QLinearGradient light(strip.topLeft(), strip.bottomLeft());
        light.setColorAt(0, Argb(0xFFFFFFFF, 0));
        light.setColorAt(0.5, Argb(0xFFFFFFFF, 170));
        light.setColorAt(1, Argb(0xFFFFFFFF, 0));
        painter.fillRect(strip, light);
    }
    painter.restore();
    // Glowing wheel and a chevron emblem on the palm.
    const QPointF wheelCentre(cx, 89);
    QRadialGradient glow(wheelCentre, 36);
    glow.setColorAt(0, Argb(0xFFFFFFFF, 150));
    glow.setColorAt(1, Argb(0xFFFFFFFF, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(wheelCentre, 36, 40);
    painter.setBrush(Argb(0xFFF0F0F0));
    // The same rectangle as the wheel in DrawTopDetails, with its centre at 68 + 21 = 89. The two
    // must change together for the pictures to match.
    painter.drawRoundedRect(QRectF(cx - 10, 68, 20, 42), 8, 8);
    QPainterPath chevron;
    // Two V shapes 12 apart form the chevron. It reaches from 290 to 324, so its middle, 307, is
    // the centre of the glow.
    chevron.moveTo(cx - 26, 290);
    chevron.lineTo(cx, 312);
    chevron.lineTo(cx + 26, 290);
    chevron.lineTo(cx + 26, 302);
    chevron.lineTo(cx, 324);
    chevron.lineTo(cx - 26, 302);
    chevron.closeSubpath();
    QRadialGradient emblemGlow(QPointF(cx, 307), 46);
    emblemGlow.setColorAt(0, Argb(0xFFFFFFFF, 120));
    emblemGlow.setColorAt(1, Argb(0xFFFFFFFF, 0));
    painter.setBrush(emblemGlow);
    painter.drawEllipse(QPointF(cx, 307), 46, 34);
    painter.setBrush(Argb(0xFFF5F5F5));
    painter.drawPath(chevron);
}

// The centre line lies at x = 180, which the fixed side positions in DrawTopDetails rely on.
QRectF TopBodyBounds() {
    return QRectF(105, 40, 150, 352);
}

} // namespace

QImage DrawMouseFront() {
    QImage image = NewCanvas(MouseFrontSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = TopBodyBounds();
    const QPainterPath body = TopBodyPath(bounds);
    FillBody(painter, body, bounds);
    DrawTopDetails(painter, body, bounds);
    // Callouts come last and unclipped, because badges and leaders may lie outside the shell.
    DrawCallouts(painter, FrontCallouts.data(), FrontButtonSpots.data(),
                 static_cast<int>(FrontCallouts.size()), 1);
    return image;
}

QImage DrawMouseColor() {
    QImage image = NewCanvas(MouseColorSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = TopBodyBounds();
    const QPainterPath body = TopBodyPath(bounds);
    FillBody(painter, body, bounds);
    DrawLightZones(painter, body, bounds);
    return image;
}

QImage DrawMouseSide() {
    QImage image = NewCanvas(MouseSideSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Profile from the front (left) to the rear (right).
    QPainterPath body;
    body.moveTo(50, 214);
    body.cubicTo(44, 170, 90, 120, 180, 104);
    body.cubicTo(260, 88, 330, 96, 368, 150);
    body.cubicTo(390, 180, 384, 214, 360, 222);
    body.lineTo(70, 226);
    body.cubicTo(58, 226, 51, 222, 50, 214);
    body.closeSubpath();
    // Taken from the finished path, so the shading fits the profile even when its curve points
    // change.
    const QRectF bounds = body.boundingRect();
    FillBody(painter, body, bounds);
    // Base plate and a light strip along the skirt.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Argb(BackgroundDeep));
    painter.drawRoundedRect(QRectF(64, 222, 300, 8), 4, 4);
    // The gradient axis is horizontal, so the y values play no part; 80 and 350 are the ends of
    // the strip drawn below (80 + 270).
    QLinearGradient strip(QPointF(80, 0), QPointF(350, 0));
    strip.setColorAt(0, Argb(Accent, 0));
    strip.setColorAt(0.5, Argb(Accent, 230));
    strip.setColorAt(1, Argb(Accent, 0));
    painter.setBrush(strip);
    painter.drawRoundedRect(QRectF(80, 206, 270, 4), 2, 2);
    // Thumb buttons: forward, backward, sniper, and two on the thumb rest.
    painter.setPen(QPen(Argb(BorderLight), 1));
    painter.setBrush(Argb(Panel));
    // The leader dots take their places from SideButtonSpots, not from these rectangles, so a
    // button moved here needs its spot moved too.
    painter.drawRoundedRect(QRectF(128, 121, 44, 18), 6, 6);
    painter.drawRoundedRect(QRectF(182, 121, 46, 18), 6, 6);
    painter.drawRoundedRect(QRectF(246, 110, 18, 16), 4, 4);
    painter.drawRoundedRect(QRectF(130, 168, 40, 14), 5, 5);
    painter.drawRoundedRect(QRectF(185, 171, 40, 14), 5, 5);
    // The start number 9 is written out and does not follow from the size of FrontCallouts; adding
    // a front callout means checking it.
    DrawCallouts(painter, SideCallouts.data(), SideButtonSpots.data(),
                 static_cast<int>(SideCallouts.size()), 9);
    return image;
}

// Measures are fractions of `size`, so one routine serves all icon sizes.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a pen of width 1 exactly on the outermost pixels instead of
    // smearing it over two rows.
    const QRectF square(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient back(square.topLeft(), square.bottomLeft());
    back.setColorAt(0, Argb(PanelRaised));
    back.setColorAt(1, Argb(BackgroundDeep));
    // The border grows with the icon but never drops below one pixel: 256 gives 8, while 16 would
    // give 0.5 and gets 1.
    painter.setPen(QPen(Argb(Accent), std::max(1.0, size / 32.0)));
    painter.setBrush(back);
    painter.drawRoundedRect(square, size * 0.18, size * 0.18);
    // The margins are equal on opposite sides, 0.3 across and 0.14 down, so the mouse sits in the
    // middle of the square.
    const QRectF mouse(size * 0.3, size * 0.14, size * 0.4, size * 0.72);
    QLinearGradient fill(mouse.topLeft(), mouse.bottomLeft());
    fill.setColorAt(0, Argb(AccentBright));
    fill.setColorAt(1, Argb(AccentDark));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(TopBodyPath(mouse));
    painter.setPen(QPen(Argb(BackgroundDeep), std::max(1.0, size / 40.0)));
    painter.drawLine(QPointF(mouse.center().x(), mouse.top()),
                     QPointF(mouse.center().x(), mouse.top() + mouse.height() * 0.36));
    return image;
}

} // namespace zrvskin
