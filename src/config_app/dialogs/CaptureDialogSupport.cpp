#include "config_app/dialogs/CaptureDialogSupport.h"

#include "config_app/skin/SkinPalette.h"
#include "i18n/qt/QtTranslate.h"
#include "input/TuiHook.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zrv {

namespace {

constexpr int ContentLeft = 40;
constexpr int ContentWidth = 398;
constexpr int PromptTop = 56;
constexpr int PromptHeight = 70;
constexpr int ValueTop = 136;
constexpr int ValueHeight = 32;

QString BoxStyle() {
    return QStringLiteral(
               "QLineEdit, QAbstractSpinBox { background: #%1; color: #%2; border: 1px solid #%3;"
               " font-size: 15px; font-weight: bold; padding: 2px 6px; }")
        .arg(skin::Panel & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(skin::Text & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .arg(skin::Accent & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString Hex(uint32_t colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

QString NumberBoxStyle() {
    // Arrows drawn as small triangles: the style sheet would otherwise leave bare dashes.
    return BoxStyle() +
           QStringLiteral(" QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {"
                          " width: 18px; background: %1; border-left: 1px solid %2; }"
                          " QAbstractSpinBox::up-arrow { width: 0; height: 0;"
                          " border-left: 4px solid transparent; border-right: 4px solid "
                          "transparent; border-bottom: 5px solid %3; }"
                          " QAbstractSpinBox::down-arrow { width: 0; height: 0;"
                          " border-left: 4px solid transparent; border-right: 4px solid "
                          "transparent; border-top: 5px solid %3; }")
               .arg(Hex(skin::PanelRaised), Hex(skin::Border), Hex(skin::Text));
}

TValueDialog::TValueDialog(const QString& objectName, const QString& title, const QString& prompt,
                           QWidget* parent)
    : TFrmDialog(parent) {
    setObjectName(objectName);
    Btnimage->hide();
    LabelTitle->setText(title);
    LabelText->setText(prompt);
    PlaceTextLabel(QRect(ContentLeft, PromptTop, ContentWidth, PromptHeight));
}

QLineEdit* TValueDialog::AddTextBox(const QString& objectName, bool readOnly) {
    auto* box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setReadOnly(readOnly);
    box->setStyleSheet(BoxStyle());
    box->setGeometry(ContentLeft, ValueTop, ContentWidth, ValueHeight);
    return box;
}

QSpinBox* TValueDialog::AddNumberBox(const QString& objectName, const QString& label, int row,
                                     int minimum, int maximum) {
    constexpr int LabelWidth = 200;
    constexpr int RowStep = 44;
    const int top = PromptTop + 10 + row * RowStep;
    auto* caption = new QLabel(label, this);
    caption->setObjectName(objectName + QStringLiteral("Label"));
    caption->setStyleSheet(QStringLiteral("color: #%1; font-size: 14px; font-weight: bold;")
                               .arg(skin::Text & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    caption->setGeometry(ContentLeft + 40, top, LabelWidth, ValueHeight);
    auto* box = new QSpinBox(this);
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setStyleSheet(NumberBoxStyle());
    box->setGeometry(ContentLeft + 40 + LabelWidth, top, 120, ValueHeight);
    return box;
}

void ShowHookLibraryMessage(TuiHook& hook, QWidget* parent) {
    const std::string message = hook.TakeLibraryMessage();
    if (!message.empty()) {
        ShowMessageBox(translateQ(HookLibraryMissingCaption),
                       translateQ(QString::fromStdString(message)), parent);
    }
}

} // namespace zrv
