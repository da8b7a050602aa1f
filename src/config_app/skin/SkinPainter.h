// Drawing of the skin's controls, shared by the built-in look of the widgets (used when a
// picture is missing) and by the skin picture generator, so both look the same.
#pragma once

#include <QRectF>

class QPainter;

namespace zrv::skin {

enum class ButtonKind { Standard, Tab, Profile, Assign, Minimise, Close, Help };
enum class ButtonState { Normal, Hot, Pressed };

void PaintButtonFace(QPainter& painter, const QRectF& rect, ButtonKind kind, ButtonState state);

// A horizontal or vertical groove with tick marks (the back of the pointer and DPI bars).
void PaintIndicatorBar(QPainter& painter, const QRectF& rect, bool vertical, int ticks);

// A track bar: groove, the filled part up to `fraction` (0..1, from the start end), thumb.
void PaintTrackBar(QPainter& painter, const QRectF& rect, bool vertical, bool reversed,
                   double fraction, bool hot, bool enabled);

void PaintCheckBox(QPainter& painter, const QRectF& box, bool checked, bool hot, bool enabled);
void PaintRadio(QPainter& painter, const QRectF& box, bool checked, bool hot, bool enabled);

// The dark window surface with a faint texture; `headerHeight` 0 draws no header band.
void PaintSurface(QPainter& painter, const QRectF& rect, int headerHeight, int footerTop);

// A warning sign (triangle with an exclamation mark drawn as shapes).
void PaintWarningSign(QPainter& painter, const QRectF& rect);

// A numbered badge: accent circle with the number drawn as segment digits.
void PaintNumberBadge(QPainter& painter, const QPointF& centre, double radius, int number);

// Digits drawn as segments (no font needed), centred in `rect`.
void PaintSegmentNumber(QPainter& painter, const QRectF& rect, int number);

} // namespace zrv::skin
