/*
 * Drives the modal message and confirm boxes through their own event loop and checks the number
 * that comes back for different ways of closing them. The box call blocks, so a test first queues
 * its action with WhenShown and then opens the box; the action runs inside the modal loop, reads
 * the labels and ends the box. Two tests build boxes directly instead: one drags a box by its
 * background picture, the other saves pictures of the boxes for a person to look at.
 */
#include "QtTestApp.h"

#include "app/ApplySequence.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinImage.h"
#include "device/DeviceFailure.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zrv;

namespace {

// Runs `act` on the modal box once it is shown.
void WhenShown(std::function<void(TFrmDialog&)> act) {
    // A zero-delay timer fires once an event loop runs, and here that is the loop the box starts
    // when it goes modal. WhenShown must therefore be called before the box is opened. `act` is
    // captured by copy because WhenShown has returned by the time the timer fires.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<TFrmDialog*>(QApplication::activeModalWidget());
        // A fatal assertion leaves this lambda but not the test body, which goes on with its own
        // checks.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// Looks the button up by object name among the dialog's children, so `name` must match the name
// the button was given, letter case included. The function returns void because ASSERT_NE needs
// that.
void ClickButton(TFrmDialog& dialog, const char* name) {
    auto* button = dialog.findChild<TSkinPictureButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

class MessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override { zrvtest::EnsureApplication(); }
};

} // namespace

TEST_F(MessageDialogTest, MessageBoxAnswersOneForOk) {
    QString shownTitle;
    QString shownText;
    // The texts are copied into locals while the box is up, since the test has no handle on it
    // after ShowMessageBox returns. Capturing by reference works because those locals outlive the
    // modal loop.
    WhenShown([&](TFrmDialog& dialog) {
        shownTitle = dialog.LabelTitle->text();
        shownText = dialog.LabelText->text();
        ClickButton(dialog, "BTNOK");
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("WARNING"), QStringLiteral("SAVE?")), 1);
    EXPECT_EQ(shownTitle, QStringLiteral("WARNING"));
    EXPECT_EQ(shownText, QStringLiteral("SAVE?"));
}

struct CloseCase {
    const char* name;
    // Runs inside the modal loop and has to end the box; otherwise the blocking call would not
    // return.
    std::function<void(TFrmDialog&)> close;
};

// GoogleTest finds this overload through the type's namespace, so it has to stay in the same one
// as CloseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CancelPathTest : public MessageDialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CancelPathTest, BothBoxesAnswerTwo) {
    // The timer is single-shot and serves one box, so it is armed again before the confirm box.
    WhenShown(GetParam().close);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("WARNING"), QStringLiteral("text")), 2);
    WhenShown(GetParam().close);
    EXPECT_EQ(ShowConfirmBox(QStringLiteral("RESET THIS PROFILE"), QStringLiteral("a"),
                             QStringLiteral("b")),
              2);
}

// The last argument turns each case's name into the test's suffix, as in
// Closing/CancelPathTest.BothBoxesAnswerTwo/escape. GoogleTest requires these names to be unique
// and made of letters, digits or underscores. The escape case calls reject(), which is what
// QDialog does for the Escape key, and sends no key event.
INSTANTIATE_TEST_SUITE_P(
    Closing, CancelPathTest,
    ::testing::Values(CloseCase{"cancel", [](TFrmDialog& d) { ClickButton(d, "BTNCANCEL"); }},
                      CloseCase{"close", [](TFrmDialog& d) { d.close(); }},
                      CloseCase{"escape", [](TFrmDialog& d) { d.reject(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageDialogTest, ConfirmBoxShowsThreeTextsAndAnswersOne) {
    QString second;
    WhenShown([&](TFrmDialog& dialog) {
        // The cast is not checked at run time: it relies on ShowConfirmBox showing a TFrmDialog2,
        // the type that has the second text label.
        auto& confirm = static_cast<TFrmDialog2&>(dialog);
        second = confirm.LabelText2->text();
        ClickButton(dialog, "BTNOK");
    });
    EXPECT_EQ(ShowConfirmBox(QStringLiteral("RESET ALL PROFILES"), QStringLiteral("ARE YOU SURE?"),
                             QStringLiteral("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING.")),
              1);
    EXPECT_EQ(second, QStringLiteral("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."));
}

TEST_F(MessageDialogTest, BoxMovesWhenDraggedByItsBackground) {
    TFrmDialog box;
    box.show();
    const QPoint start = box.pos();
    // The background picture takes no click itself: the press reaches the box.
    const QPoint grip(20, 200);
    QTest::mousePress(box.ImageBack, Qt::LeftButton, {}, grip);
    // A move event has no button of its own, so the held left button goes in the following
    // `buttons` argument. The global position is worked out while the box is still at `start`, so
    // a pointer shift of (25, 15) has to shift the box by exactly that much.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(25, 15)),
                     QPointF(box.ImageBack->mapToGlobal(grip) + QPoint(25, 15)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.ImageBack, &move);
    QTest::mouseRelease(box.ImageBack, Qt::LeftButton, {}, grip + QPoint(25, 15));
    EXPECT_EQ(box.pos(), start + QPoint(25, 15));

    // Without the button held nothing moves.
    QMouseEvent hover(QEvent::MouseMove, QPointF(grip + QPoint(40, 40)),
                      QPointF(box.ImageBack->mapToGlobal(grip) + QPoint(40, 40)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.ImageBack, &hover);
    EXPECT_EQ(box.pos(), start + QPoint(25, 15));
}

TEST_F(MessageDialogTest, RenderBoxesForALook) {
    // Once with the built-in look, then with the generated skin of the build.
    ImageDataBase().SetImageBasePath(QString());
    TFrmDialog plain;
    plain.LabelTitle->setText(QStringLiteral("WARNING"));
    plain.LabelText->setText(QStringLiteral("GAMING MOUSE PROFILE VERSION INCORRECT!"));
    // grab() draws the widget without showing it, so no modal loop is involved here.
    zrvtest::SaveScreenshot(plain.grab().toImage(), QStringLiteral("message-box-builtin.png"));

    // `plain` was built and grabbed before this call and the boxes below are built after it; that
    // order decides which look each picture shows.
    InitImageDataBase(QStringLiteral(ZRV_BIN_DIR));
    TFrmDialog box;
    box.LabelTitle->setText(QStringLiteral("WARNING"));
    box.LabelText->setText(
        QStringLiteral("PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!"));
    zrvtest::SaveScreenshot(box.grab().toImage(), QStringLiteral("message-box.png"));
    TFrmDialog2 confirm;
    confirm.LabelTitle->setText(QStringLiteral("RESET THIS PROFILE"));
    confirm.LabelText->setText(QStringLiteral("ARE YOU SURE YOU WANT TO RESET THIS PROFILE ?"));
    confirm.LabelText2->setText(
        QStringLiteral("RESET THE CURRENT PROFILE BACK TO FACTORY SETTING."));
    zrvtest::SaveScreenshot(confirm.grab().toImage(), QStringLiteral("confirm-box.png"));

    // The longest message after an Apply: what happened to the mouse, and what to do, in
    // English and in Chinese.
    const struct {
        QString text;
        QString file;
    } applyMessages[] = {
        {QString::fromUtf8(MouseDisconnectedText) + QStringLiteral("\n") +
             QString::fromUtf8(MouseDidNotTakeAllSettingsText),
         QStringLiteral("apply-mouse-disconnected.png")},
        {QStringLiteral(u"鼠标停止了响应\n鼠标未接受全部设置；请按“应用”重新写入"),
         QStringLiteral("apply-mouse-not-answering-0804.png")},
    };
    for (const auto& message : applyMessages) {
        TFrmDialog failed;
        failed.LabelTitle->setText(QStringLiteral("WARNING"));
        failed.LabelText->setText(message.text);
        zrvtest::SaveScreenshot(failed.grab().toImage(), message.file);
    }
}
