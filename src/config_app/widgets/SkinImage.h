// A picture control (window backgrounds, mouse pictures, indicator backs). Without a
// picture it paints its built-in look: a dark surface.
#pragma once

#include "config_app/skin/SkinPictures.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace zrv {

class TSkinImage : public QWidget {
    Q_OBJECT
public:
    using BuiltInPainter = std::function<void(QPainter&, const QRectF&)>;

    explicit TSkinImage(const QString& objectName, QWidget* parent = nullptr);

    QImage& Picture() { return FPicture; }
    void SetPicture(const QImage& picture);
    // What to draw while there is no picture; the default is a plain dark surface.
    void SetBuiltInPainter(BuiltInPainter painter) { FBuiltIn = std::move(painter); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    BuiltInPainter FBuiltIn;
};

class TImageDataBase;

// Puts a picture from the store into `image`; a picture that is not found leaves the
// control's current one (and so its built-in look).
void AssignImagePicture(TImageDataBase& store, TSkinImage& image, const QString& name,
                        const QString& subFolder);
void AssignImagePicture(TImageDataBase& store, TSkinImage& image, const SkinPictureFile& file);

} // namespace zrv
