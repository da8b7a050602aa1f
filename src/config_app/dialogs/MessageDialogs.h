// The two skinned modal message boxes of the configuration program. Both answer 1 for OK
// and 2 for CANCEL or when the box is closed any other way.
#pragma once

#include <QDialog>

class QLabel;

namespace zrv {

class TSkinImage;
class TSkinPictureButton;

constexpr int ModalResultOK = 1;
constexpr int ModalResultCancel = 2;

// Title and one text. The form is borderless, 478 x 292, centred on its parent window.
class TFrmDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDialog(QWidget* parent = nullptr);

    TSkinImage* ImageBack = nullptr;
    QWidget* Btnimage = nullptr;
    QLabel* LabelTitle = nullptr;
    QLabel* LabelText = nullptr;
    TSkinPictureButton* BTNOK = nullptr;
    TSkinPictureButton* BTNCANCEL = nullptr;
    TSkinPictureButton* BtnHidden = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Makes room for a second text (TFrmDialog2).
    void PlaceTextLabel(const QRect& geometry);

private:
    void LoadSkin();
};

// Title and two texts; the second in a lighter font, left-aligned, vertically centred.
class TFrmDialog2 : public TFrmDialog {
    Q_OBJECT
public:
    explicit TFrmDialog2(QWidget* parent = nullptr);

    QLabel* LabelText2 = nullptr;
};

// Shows `title` and `text`, which the caller has already translated.
int ShowMessageBox(const QString& title, const QString& text, QWidget* parent = nullptr);
// Shows the three texts, translated here.
int ShowConfirmBox(const QString& title, const QString& text, const QString& text2,
                   QWidget* parent = nullptr);

} // namespace zrv
