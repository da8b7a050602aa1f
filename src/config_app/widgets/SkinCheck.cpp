/*
 * Draws check boxes and radio buttons with one shared layout, and keeps radios of a group
 * exclusive. The base paintEvent places the indicator and the caption and calls the virtual
 * PaintIndicator, which is what the radio replaces. When a radio becomes checked, by click or by
 * program, its toggled signal releases the others with the same group name in the window.
 */
#include "config_app/widgets/SkinCheck.h"

#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"

#include <QPainter>

namespace zrv {

namespace {
constexpr int IndicatorSize = 14;
constexpr int IndicatorGap = 8;
} // namespace

TSkinCheckBox::TSkinCheckBox(const QString& objectName, const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(objectName);
    setText(text);
    setCheckable(true);
    // Repaints the control when the mouse enters or leaves; PaintIndicator reads underMouse() at
    // paint time and needs that.
    setAttribute(Qt::WA_Hover);
}

QSize TSkinCheckBox::sizeHint() const {
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    return {IndicatorSize + IndicatorGap + textSize.width() + 2,
            std::max(IndicatorSize + 4, textSize.height() + 2)};
}

void TSkinCheckBox::PaintIndicator(QPainter& painter, const QRectF& box) {
    skin::PaintCheckBox(painter, box, isChecked(), underMouse(), isEnabled());
}

void TSkinCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The box is centred vertically: a height of 18 puts it at y = 2.
    const QRectF box(1, (height() - IndicatorSize) / 2.0, IndicatorSize, IndicatorSize);
    PaintIndicator(painter, box);
    painter.setPen(QColor::fromRgba(isEnabled() ? skin::Text : skin::TextMuted));
    painter.drawText(rect().adjusted(IndicatorSize + IndicatorGap, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

TSkinRadioButton::TSkinRadioButton(const QString& objectName, const QString& text,
                                   const QString& groupName, QWidget* parent)
    : TSkinCheckBox(objectName, text, parent), FGroupName(groupName) {
    // Qt's own exclusivity works among buttons of the same parent, whatever their group name, so
    // it stays off.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked) {
            // Connected in the constructor, so this runs before slots connected to this radio
            // later, and they find the others already released.
            ReleaseOthersOfGroup();
        }
    });
}

void TSkinRadioButton::PaintIndicator(QPainter& painter, const QRectF& box) {
    skin::PaintRadio(painter, box, isChecked(), underMouse(), isEnabled());
}

void TSkinRadioButton::nextCheckState() {
    // A click checks a radio; only another radio of the group releases it.
    if (!isChecked()) {
        setChecked(true);
    }
}

// Searches the whole top-level window, so radios of one group may have different parents.
// Unchecking another radio emits toggled(false), which the handler ignores, so the release does
// not start a new round.
void TSkinRadioButton::ReleaseOthersOfGroup() {
    const auto radios = window()->findChildren<TSkinRadioButton*>();
    for (TSkinRadioButton* other : radios) {
        if (other != this && other->FGroupName == FGroupName && other->isChecked()) {
            other->setChecked(false);
        }
    }
}

} // namespace zrv
