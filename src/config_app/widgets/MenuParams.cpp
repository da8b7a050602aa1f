/*
 * Builds the fixed set of look values for one menu: a nearly opaque black background with white
 * bold italic text. The fills for the over and down states come from ItemGradient, which turns a
 * list of stops into a brush that scales with the item. Fields that are not set here keep the
 * defaults of TMenuParams.
 */
#include "config_app/widgets/MenuParams.h"

#include <QLinearGradient>

namespace zrv {

namespace {

// A gradient stretched over each item's rectangle, from `start` to `end` (0..1 units).
QBrush ItemGradient(QPointF start, QPointF end,
                    std::initializer_list<std::pair<double, uint32_t>> stops) {
    QLinearGradient gradient(start, end);
    // In ObjectMode 0 and 1 are the edges of the painted shape. Without it the points would be
    // read as pixels, one pixel apart.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    for (const auto& [position, argb] : stops) {
        // fromRgba keeps the alpha byte, which the translucent end stops (0x1E, 0x31, 0x46) depend
        // on; QColor's plain QRgb constructor ignores it.
        gradient.setColorAt(position, QColor::fromRgba(argb));
    }
    return QBrush(gradient);
}

} // namespace

TMenuParams AssignmentMenuParams() {
    TMenuParams params;
    params.BGFill = QBrush(QColor::fromRgba(0xFA000000));
    params.MenuTextPadding = QMargins(15, 1, 3, 1);
    params.ItemWidth = 150;
    params.ItemHeight = 25;
    params.ItemAutoSize = false;
    params.ItemShowCheck = false;
    params.MenuShowCheckbox = true;
    params.MenuShowSelectedState = true;
    params.MenuShowSelectedCheckMark = true;
    QFont font(QStringLiteral("FUTURA STD MEDIUM"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(true);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    params.ItemFont = font;
    params.ItemFontFill = QBrush(Qt::white);
    params.ItemNormalFill = QBrush(Qt::NoBrush);
    params.ItemOverFill = ItemGradient(
        {0, 0.5}, {1, 0.5},
        {{0.0, 0x1ED70404}, {0.487, 0xFFAF0E00}, {0.509, 0xFFAF0E00}, {1.0, 0x1EAF0000}});
    params.ItemDownFill = ItemGradient(
        {0.5, 0}, {0.5, 1},
        {{0.0, 0x31AA0000}, {0.498, 0xFFF71703}, {0.505, 0xFFF71703}, {1.0, 0x46AA0000}});
    params.ItemCheckFill = QBrush(QColor::fromRgba(0xFF0093AA));
    params.ItemExtenderFill = QBrush(Qt::white);
    return params;
}

} // namespace zrv
