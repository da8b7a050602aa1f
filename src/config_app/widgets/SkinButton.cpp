/*
 * Paints a button from up to three pictures, or with the built-in face when none fits, and adds a
 * badge, a caption and a disabled shade on top. Mouse and button flags are reduced to one state by
 * VisibleState, and PictureFor turns that state into a picture at each paint. The setters store a
 * value and ask for a repaint. AssignButtonPictures writes into the pictures through references,
 * so it has to request the layout and the repaint itself.
 */
#include "config_app/widgets/SkinButton.h"

#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinPalette.h"

#include <QPainter>

namespace zrv {

TSkinPictureButton::TSkinPictureButton(const QString& objectName, const QString& text,
                                       QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(objectName);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TSkinPictureButton::SetPictures(const QImage& normal, const QImage& hot,
                                     const QImage& pressed) {
    FNormal = normal;
    FHot = hot;
    FPressed = pressed;
    // The normal picture determines sizeHint, so the layout has to be asked again.
    updateGeometry();
    update();
}

void TSkinPictureButton::SetKind(skin::ButtonKind kind) {
    FKind = kind;
    update();
}

void TSkinPictureButton::SetBadgeNumber(int number) {
    FBadgeNumber = number;
    update();
}

// Down or checked comes first, so a checked button looks pressed even while it is disabled or
// hovered. A disabled button is never hot.
skin::ButtonState TSkinPictureButton::VisibleState() const {
    if (isDown() || isChecked()) {
        return skin::ButtonState::Pressed;
    }
    if (FMouseOver && isEnabled()) {
        return skin::ButtonState::Hot;
    }
    return skin::ButtonState::Normal;
}

// Falls back one step at a time: pressed, then hot, then normal. The result may be a null image,
// which paintEvent takes as the sign to draw the built-in face.
const QImage& TSkinPictureButton::PictureFor(skin::ButtonState state) const {
    if (state == skin::ButtonState::Pressed && !FPressed.isNull()) {
        return FPressed;
    }
    if (state != skin::ButtonState::Normal && !FHot.isNull()) {
        return FHot;
    }
    return FNormal;
}

QSize TSkinPictureButton::sizeHint() const {
    if (!FNormal.isNull()) {
        return FNormal.size();
    }
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    // Without a normal picture the caption sets the size, with room around it and a minimum of 60
    // x 24.
    return {std::max(60, textSize.width() + 24), std::max(24, textSize.height() + 10)};
}

void TSkinPictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const skin::ButtonState state = VisibleState();
    const QImage& picture = PictureFor(state);
    if (picture.isNull()) {
        skin::PaintButtonFace(painter, rect(), FKind, state);
    } else {
        painter.drawImage(rect(), picture);
    }
    QRect textArea = rect();
    if (FBadgeNumber > 0) {
        // The radius shrinks with low buttons: height 24 gives 9, height 20 gives 7. The badge
        // starts at x = 6 and the caption area 4 pixels after its right edge, at 28 and 24 in
        // these cases.
        const double radius = std::min(9.0, height() / 2.0 - 3);
        skin::PaintNumberBadge(painter, QPointF(6 + radius, height() / 2.0), radius, FBadgeNumber);
        textArea.setLeft(static_cast<int>(10 + 2 * radius));
    }
    if (!text().isEmpty()) {
        const bool enabled = isEnabled();
        painter.setPen(QColor::fromRgba(enabled ? skin::Text : skin::TextMuted));
        painter.setFont(font());
        painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width() - 6));
    }
    if (!isEnabled()) {
        // Drawn last so that it darkens picture, badge and caption together.
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
    }
}

void TSkinPictureButton::enterEvent(QEnterEvent* event) {
    FMouseOver = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TSkinPictureButton::leaveEvent(QEvent* event) {
    FMouseOver = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AssignButtonPictures(TImageDataBase& store, TSkinPictureButton& button, const QString& normal,
                          const QString& hot, const QString& pressed, const QString& subFolder) {
    store.AssignIMAGE(button.NormalPicture(), normal, subFolder);
    store.AssignIMAGE(button.HotPicture(), hot, subFolder);
    store.AssignIMAGE(button.PressedPicture(), pressed, subFolder);
    // The store has written straight into the button's images, which the widget cannot notice.
    button.updateGeometry();
    button.update();
}

void AssignButtonPictures(TImageDataBase& store, TSkinPictureButton& button,
                          const SkinButtonFiles& files) {
    AssignButtonPictures(store, button, QString::fromUtf8(files.normal),
                         QString::fromUtf8(files.hot), QString::fromUtf8(files.pressed),
                         QString::fromUtf8(files.folder));
}

} // namespace zrv
