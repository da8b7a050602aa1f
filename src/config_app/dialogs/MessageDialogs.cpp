#include "config_app/dialogs/MessageDialogs.h"

#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPainter.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinImage.h"
#include "config_app/widgets/WindowDrag.h"
#include "i18n/qt/QtTranslate.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace zrv {

namespace {

constexpr int DialogWidth = skin::DialogBackgroundSize.width;
constexpr int DialogHeight = skin::DialogBackgroundSize.height;
const QRect SingleTextGeometry(104, 62, 350, 150);

QString LabelStyle(uint32_t colour, int pixelSize, bool bold) {
    return QStringLiteral("color: #%1; font-size: %2px; font-weight: %3;")
        .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(pixelSize)
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& family) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(QFont(family));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The warning icon: the skin's warning sign drawn in code.
class TWarningIcon : public QWidget {
public:
    explicit TWarningIcon(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Btnimage"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        skin::PaintWarningSign(painter, QRectF(rect()));
    }
};

QWidget* DefaultParent() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return nullptr;
}

} // namespace

TFrmDialog::TFrmDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmDialog"));
    setModal(true);
    setFixedSize(DialogWidth, DialogHeight);
    new WindowDrag(*this); // a borderless box still moves: drag it by its background

    ImageBack = new TSkinImage(QStringLiteral("ImageBack"), this);
    ImageBack->setGeometry(rect());
    ImageBack->SetBuiltInPainter([](QPainter& painter, const QRectF& area) {
        skin::PaintSurface(painter, area, skin::DialogHeaderHeight, 0);
    });

    Btnimage = new TWarningIcon(this);
    Btnimage->setGeometry(30, 90, 52, 52);

    LabelTitle = MakeLabel(this, QStringLiteral("LabelTitle"), QStringLiteral("Tahoma"));
    LabelTitle->setText(translateQ("Warning!"));
    LabelTitle->setGeometry(20, 8, DialogWidth - 40, skin::DialogHeaderHeight - 14);
    LabelTitle->setWordWrap(false);
    LabelTitle->setStyleSheet(LabelStyle(skin::Text, 15, true));

    LabelText = MakeLabel(this, QStringLiteral("LabelText"), QStringLiteral("Tahoma"));
    LabelText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelText->setStyleSheet(LabelStyle(skin::Text, 13, true));
    PlaceTextLabel(SingleTextGeometry);

    BTNOK = new TSkinPictureButton(QStringLiteral("BTNOK"), translateQ("OK"), this);
    BTNCANCEL = new TSkinPictureButton(QStringLiteral("BTNCANCEL"), translateQ("CANCEL"), this);
    const auto buttonSize = skin::OkButtonSize;
    const int buttonTop = DialogHeight - buttonSize.height - 22;
    BTNOK->setGeometry(DialogWidth / 2 - buttonSize.width - 12, buttonTop, buttonSize.width,
                       buttonSize.height);
    BTNCANCEL->setGeometry(DialogWidth / 2 + 12, buttonTop, buttonSize.width, buttonSize.height);
    connect(BTNOK, &QAbstractButton::clicked, this, [this] { done(ModalResultOK); });
    connect(BTNCANCEL, &QAbstractButton::clicked, this, [this] { done(ModalResultCancel); });

    BtnHidden = new TSkinPictureButton(QStringLiteral("BtnHidden"), {}, this);
    BtnHidden->hide();
    connect(BtnHidden, &QAbstractButton::clicked, this, [this] { done(ModalResultOK); });

    LoadSkin();
}

void TFrmDialog::PlaceTextLabel(const QRect& geometry) {
    LabelText->setGeometry(geometry);
}

void TFrmDialog::LoadSkin() {
    TImageDataBase& store = ImageDataBase();
    QImage back;
    if (store.AssignIMAGE(back, QStringLiteral("dlg-back.png"), QStringLiteral("background"))) {
        ImageBack->SetPicture(back);
    }
    for (TSkinPictureButton* button : {BTNOK, BTNCANCEL}) {
        AssignButtonPictures(store, *button, QStringLiteral("ok-1.png"), QStringLiteral("ok-2.png"),
                             QStringLiteral("ok-3.png"), QStringLiteral("buttons"));
    }
}

void TFrmDialog::reject() {
    done(ModalResultCancel);
}

void TFrmDialog::showEvent(QShowEvent* event) {
    // Centred on the window that opened it, else on the screen.
    const QRect around = parentWidget() ? parentWidget()->window()->frameGeometry()
                                        : (screen() ? screen()->availableGeometry() : QRect());
    if (around.isValid()) {
        move(around.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

TFrmDialog2::TFrmDialog2(QWidget* parent) : TFrmDialog(parent) {
    setObjectName(QStringLiteral("FrmDialog2"));
    PlaceTextLabel(QRect(104, 58, 350, 84));
    LabelText2 = MakeLabel(this, QStringLiteral("LabelText2"), QStringLiteral("Myriad Pro"));
    LabelText2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelText2->setStyleSheet(LabelStyle(skin::TextMuted, 12, false));
    LabelText2->setGeometry(104, 144, 350, 64);
}

int ShowMessageBox(const QString& title, const QString& text, QWidget* parent) {
    TFrmDialog dialog(parent ? parent : DefaultParent());
    dialog.LabelTitle->setText(title);
    dialog.LabelText->setText(text);
    return dialog.exec();
}

int ShowConfirmBox(const QString& title, const QString& text, const QString& text2,
                   QWidget* parent) {
    TFrmDialog2 dialog(parent ? parent : DefaultParent());
    dialog.LabelTitle->setText(translateQ(title));
    dialog.LabelText->setText(translateQ(text));
    dialog.LabelText2->setText(translateQ(text2));
    return dialog.exec();
}

} // namespace zrv
