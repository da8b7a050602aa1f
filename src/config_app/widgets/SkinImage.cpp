/*
 * Shows one picture stretched over the whole widget, with a built-in drawing as the substitute.
 * The picture can be set through SetPicture or filled in place by AssignImagePicture; both ways
 * end in a new layout and a repaint.
 */
#include "config_app/widgets/SkinImage.h"

#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinPainter.h"

#include <QPainter>

namespace zrv {

TSkinImage::TSkinImage(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

void TSkinImage::SetPicture(const QImage& picture) {
    FPicture = picture;
    updateGeometry();
    update();
}

QSize TSkinImage::sizeHint() const {
    // Without a picture a 100 x 100 hint keeps the built-in look visible in a layout.
    return FPicture.isNull() ? QSize(100, 100) : FPicture.size();
}

// The picture wins over a custom painter, and the custom painter over the plain surface.
void TSkinImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FPicture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), FPicture);
    } else if (FBuiltIn) {
        FBuiltIn(painter, QRectF(rect()));
    } else {
        skin::PaintSurface(painter, QRectF(rect()), 0, 0);
    }
}

void AssignImagePicture(TImageDataBase& store, TSkinImage& image, const QString& name,
                        const QString& subFolder) {
    // Layout and repaint are requested only when the store reports success.
    if (store.AssignIMAGE(image.Picture(), name, subFolder)) {
        image.updateGeometry();
        image.update();
    }
}

void AssignImagePicture(TImageDataBase& store, TSkinImage& image, const SkinPictureFile& file) {
    AssignImagePicture(store, image, QString::fromUtf8(file.name), QString::fromUtf8(file.folder));
}

} // namespace zrv
