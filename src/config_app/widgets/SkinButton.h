// A picture button with normal, hot and pressed pictures. Without pictures it draws the
// built-in look of its kind. "Stays pressed" buttons (tabs, profile buttons) are checkable.
#pragma once

#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPictures.h"

#include <QAbstractButton>
#include <QImage>

namespace zrv {

class TSkinPictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSkinPictureButton(const QString& objectName, const QString& text = {},
                                QWidget* parent = nullptr);

    // Empty pictures fall back to the normal picture, then to the built-in look.
    void SetPictures(const QImage& normal, const QImage& hot, const QImage& pressed);
    QImage& NormalPicture() { return FNormal; }
    QImage& HotPicture() { return FHot; }
    QImage& PressedPicture() { return FPressed; }

    void SetKind(skin::ButtonKind kind);
    skin::ButtonKind Kind() const { return FKind; }
    // A button that stays pressed after a click until it is released by the program.
    void SetStaysPressed(bool staysPressed) { setCheckable(staysPressed); }
    // A small numbered badge on the left (the assignment buttons); 0 shows none.
    void SetBadgeNumber(int number);
    int BadgeNumber() const { return FBadgeNumber; }

    skin::ButtonState VisibleState() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QImage& PictureFor(skin::ButtonState state) const;

    QImage FNormal;
    QImage FHot;
    QImage FPressed;
    skin::ButtonKind FKind = skin::ButtonKind::Standard;
    int FBadgeNumber = 0;
    bool FMouseOver = false;
};

class TImageDataBase;

// Skins a button from the picture store; a picture that is not found leaves the button's
// current one (and so its built-in look).
void AssignButtonPictures(TImageDataBase& store, TSkinPictureButton& button, const QString& normal,
                          const QString& hot, const QString& pressed, const QString& subFolder);
void AssignButtonPictures(TImageDataBase& store, TSkinPictureButton& button,
                          const SkinButtonFiles& files);

} // namespace zrv
