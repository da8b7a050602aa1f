// The four small dialogs on the offscreen platform, where no global hook runs: the key
// dialogs capture the keys sent to their own window, every dialog copies its value back as
// the rules say, and each renders to a picture in English and in Chinese.
#include "DialogTestSupport.h"

#include "../config_widgets/QtTestApp.h"

#include "config_app/dialogs/ComboDialog.h"
#include "config_app/dialogs/CreateMacroDialog.h"
#include "config_app/dialogs/FireDialog.h"
#include "config_app/dialogs/MessageDialogs.h"
#include "config_app/dialogs/SingleKeyDialog.h"
#include "config_app/skin/ImageDataBase.h"
#include "i18n/LanguageResource.h"
#include "i18n/Translate.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace zrv {
namespace {

using zrvtest::ClickButton;
using zrvtest::SendNativeKey;
using zrvtest::WhenShown;
namespace scan = zrvtest::scan;

// One key event, either a press or a release. The scan code is needed beside the Qt key because
// Qt::Key_Control is the same for left and right Ctrl.
struct Stroke {
    int qtKey;
    quint32 scanCode;
    bool press;
    // The modifiers sent with the event; strokes without any can leave the field out.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Gives each test the same start: no desktop in the environment, an application object and the
// skin pictures loaded.
class CaptureDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // No X server and no Wayland: the window's own keys are the source.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        // Qt needs the application object before any widget can be built.
        zrvtest::EnsureApplication();
        InitImageDataBase(QStringLiteral(ZRV_BIN_DIR));
    }
    // Drops the Chinese texts the render test activates, so that later tests see English again.
    void TearDown() override { SetActiveTranslation(nullptr); }

    // Sends the strokes to the named box in the order given. It returns void because ASSERT_NE can
    // only be used in such a function.
    static void Type(QDialog& dialog, const char* boxName, const std::vector<Stroke>& strokes) {
        auto* box = dialog.findChild<QLineEdit*>(QLatin1String(boxName));
        ASSERT_NE(box, nullptr) << boxName;
        for (const Stroke& s : strokes)
            SendNativeKey(box, s.qtKey, s.scanCode, s.press, s.modifiers);
    }
};

// Returns a marker instead of failing, so a missing box shows up as a text mismatch in the
// caller's comparison.
QString BoxText(QDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QLineEdit*>(QLatin1String(name));
    return box != nullptr ? box->text() : QStringLiteral("<missing>");
}

// Each row plays strokes into a fresh dialog. A later key replaces an earlier one, so A then B
// yields 0x42, and the extended flag marks right Ctrl and keypad Enter.
TEST_F(CaptureDialogs, SingleKeyTakesTheLastKeyTouchedWithItsExtendedFlag) {
    const struct {
        const char* name;
        std::vector<Stroke> strokes;
        const char* button;
        int result;
        uint16_t key, extended;
        const char* text;
    } cases[] = {
        {"right ctrl",
         {{Qt::Key_Control, scan::RightCtrl, true}, {Qt::Key_Control, scan::RightCtrl, false}},
         "BTNOK",
         1,
         0xA3,
         1,
         "R CTRL"},
        {"keypad enter",
         {{Qt::Key_Enter, scan::KeypadEnter, true, Qt::KeypadModifier},
          {Qt::Key_Enter, scan::KeypadEnter, false, Qt::KeypadModifier}},
         "BTNOK",
         1,
         0x0D,
         1,
         "ENTER"},
        {"A then B",
         {{Qt::Key_A, scan::A, true},
          {Qt::Key_A, scan::A, false},
          {Qt::Key_B, scan::B, true},
          {Qt::Key_B, scan::B, false}},
         "BTNOK",
         1,
         0x42,
         0,
         "B"},
        // CANCEL still copies the record back; the caller ignores it on result 2.
        {"cancel", {{Qt::Key_A, scan::A, true}}, "BTNCANCEL", 2, 0x41, 0, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSINGLEKEYINFO info{};
        // A key that no row types, so the opening text proves that the dialog shows the record it
        // was given.
        info.nKeyValue1 = 0x5A; // Z
        QString opening, shown;
        // Registered before the dialog opens, since ShowSingleKeyDialog returns only after a
        // button has closed it.
        WhenShown(QStringLiteral("FrmSingleKey"), [&](QDialog& dialog) {
            opening = BoxText(dialog, "TextSingle");
            Type(dialog, "TextSingle", c.strokes);
            shown = BoxText(dialog, "TextSingle");
            ClickButton(dialog, c.button);
        });
        EXPECT_EQ(ShowSingleKeyDialog(info), c.result);
        EXPECT_EQ(opening, QStringLiteral("Z"));
        EXPECT_EQ(shown, QString::fromUtf8(c.text));
        // Holds for the cancel row too: result 2, yet the record has changed from 0x5A to 0x41.
        EXPECT_EQ(info.nKeyValue1, c.key);
        EXPECT_EQ(info.nKey1Extended, c.extended);
    }
}

TEST_F(CaptureDialogs, ComboOpensWithTheRecordAndBuildsCtrlAltC) {
    TCOMBOKEYINFO info{};
    // Modifier 3 is Ctrl and Alt together, and 0x43 is the letter C.
    info.nModifier = 3;
    info.nKeyValue1 = 0x43;
    QString opening, afterShift, afterCombo;
    WhenShown(QStringLiteral("FrmCombo"), [&](QDialog& dialog) {
        opening = BoxText(dialog, "TextCombo");
        // Shift alone changes nothing.
        Type(dialog, "TextCombo",
             {{Qt::Key_Shift, scan::LeftShift, true, Qt::ShiftModifier},
              {Qt::Key_Shift, scan::LeftShift, false}});
        afterShift = BoxText(dialog, "TextCombo");
        // The modifiers while both keys are down. Each stroke carries the state after its event,
        // so releasing Alt leaves Ctrl and releasing Ctrl leaves none.
        const auto held = Qt::ControlModifier | Qt::AltModifier;
        Type(dialog, "TextCombo",
             {{Qt::Key_Control, scan::LeftCtrl, true, Qt::ControlModifier},
              {Qt::Key_Alt, scan::LeftAlt, true, held},
              {Qt::Key_C, scan::C, true, held},
              {Qt::Key_C, scan::C, false, held},
              {Qt::Key_Alt, scan::LeftAlt, false, Qt::ControlModifier},
              {Qt::Key_Control, scan::LeftCtrl, false}});
        afterCombo = BoxText(dialog, "TextCombo");
        ClickButton(dialog, "BtnOK");
    });
    EXPECT_EQ(ShowComboDialog(info), 1);
    EXPECT_EQ(opening, QStringLiteral("Alt+Ctrl+C"));
    EXPECT_EQ(afterShift, QStringLiteral("Alt+Ctrl+C"));
    // The captured text follows the order of the presses, while the text opened from the record
    // puts Alt first. Both stand for the same stored modifier 3.
    EXPECT_EQ(afterCombo, QStringLiteral("Ctrl+Alt+C"));
    EXPECT_EQ(info.nModifier, 3);
    EXPECT_EQ(info.nKeyValue1, 0x43);
    // A combination with one ordinary key leaves the second key value at zero.
    EXPECT_EQ(info.nKeyValue2, 0);
}

// A zero record opens as 2 and 60, and OK stores those values. Unlike the single-key dialog,
// cancel leaves the caller's record as it was.
TEST_F(CaptureDialogs, FireOpensWithDefaultsAndOnlyOkWrites) {
    const struct {
        const char* name;
        TFIREKEYINFO in;
        int setFire; // 0: leave the box
        const char* button;
        int result;
        TFIREKEYINFO out;
        // What the boxes show on opening, before any edit. A delay of 900 appears as 255, the
        // box's maximum, and OK then stores 255.
        int shownFire, shownDelay;
    } cases[] = {
        {"defaults", {0, 0}, 0, "BTNOK", 1, {2, 60}, 2, 60},
        {"stored values", {5, 30}, 0, "BTNOK", 1, {5, 30}, 5, 30},
        {"out of range delay", {3, 900}, 0, "BTNOK", 1, {3, 255}, 3, 255},
        {"edited then cancel", {0, 0}, 9, "BTNCANCEL", 2, {0, 0}, 2, 60},
        {"edited then ok", {4, 10}, 9, "BTNOK", 1, {9, 10}, 4, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFIREKEYINFO info = c.in;
        // Neither value is expected in any row, so a dialog that never appeared fails the
        // comparisons below.
        int shownFire = -1, shownDelay = -1;
        WhenShown(QStringLiteral("FrmFire"), [&](QDialog& dialog) {
            auto* fire = dialog.findChild<QSpinBox*>(QStringLiteral("NumBoxFire"));
            auto* delay = dialog.findChild<QSpinBox*>(QStringLiteral("NumboxDelay"));
            ASSERT_TRUE(fire && delay);
            shownFire = fire->value();
            shownDelay = delay->value();
            // The minimum of 1 is also why 0 can mean "leave the box" in the table.
            EXPECT_EQ(fire->minimum(), 1);
            EXPECT_EQ(delay->maximum(), 255);
            if (c.setFire != 0)
                fire->setValue(c.setFire);
            ClickButton(dialog, c.button);
        });
        EXPECT_EQ(ShowFireDialog(info), c.result);
        EXPECT_EQ(shownFire, c.shownFire);
        EXPECT_EQ(shownDelay, c.shownDelay);
        EXPECT_EQ(info.nLoopCount, c.out.nLoopCount);
        EXPECT_EQ(info.DelyValue, c.out.DelyValue);
    }
}

// Checks both ways out of the name dialog: Enter accepts and shortens the name, cancel empties it.
TEST_F(CaptureDialogs, NewMacroNameHasTheFocusAndEnterReleaseIsOk) {
    // Ten characters over the limit: 60 go in and 50 must come out.
    const QString sixty = QString(60, QLatin1Char('m'));
    bool focused = false;
    WhenShown(QStringLiteral("FrmCreat"), [&](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("TextboxMacroName"));
        ASSERT_NE(box, nullptr);
        // Asks the dialog for its own focus widget, which does not depend on the window being the
        // active one on the offscreen platform.
        focused = dialog.focusWidget() == box; // the box holds the window's focus
        box->setText(sixty);
        // Both halves of the keystroke are sent, because the dialog accepts on the release. No
        // button is clicked here.
        SendNativeKey(box, Qt::Key_Return, scan::Enter, true);
        SendNativeKey(box, Qt::Key_Return, scan::Enter, false);
    });
    std::u16string name = u"old";
    EXPECT_EQ(ShowCreateMacroDialog(name), 1);
    EXPECT_TRUE(focused);
    EXPECT_EQ(name, std::u16string(50, u'm'));

    WhenShown(QStringLiteral("FrmCreat"), [&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("TextboxMacroName"))->setText("Typed");
        ClickButton(dialog, "BTNCANCEL");
    });
    // The name still holds the 50 letters from the first part, so an empty result shows that
    // cancel clears it and does not return "Typed".
    EXPECT_EQ(ShowCreateMacroDialog(name), 2);
    EXPECT_TRUE(name.empty());
}

// The four dialogs as a person sees them, in English and in Simplified Chinese.
TEST_F(CaptureDialogs, RenderInEnglishAndChinese) {
    LanguageResource languages;
    ASSERT_TRUE(languages.LoadFromFile(ZRV_BIN_DIR "/ui.local"));
    // English has to come first: it is drawn with no translation active, and the Chinese one stays
    // active once set.
    for (const char* language : {"0409", "0804"}) {
        if (std::string(language) == "0804") {
            ASSERT_TRUE(languages.SelectLanguage(u"0804"));
            SetActiveTranslation(languages);
        }
        const QString suffix = QString::fromLatin1(language);
        // Only registers what to do when the named dialog appears; the Show call after it opens
        // the dialog. `file` is captured by value because this parameter is gone by the time the
        // callback runs.
        auto grab = [&](const char* name, const char* file) {
            WhenShown(QString::fromLatin1(name), [&, file](QDialog& dialog) {
                zrvtest::SaveScreenshot(dialog.grab().toImage(),
                                        QStringLiteral("%1-%2.png").arg(file, suffix));
                // Closes the dialog with the cancel result, so the Show call returns and the next
                // picture can be taken.
                dialog.done(2);
            });
        };
        TSINGLEKEYINFO single{};
        // Shown as "R CTRL", the same key and flag as in the single-key table.
        single.nKeyValue1 = 0xA3;
        single.nKey1Extended = 1;
        grab("FrmSingleKey", "dialog-single-key");
        ShowSingleKeyDialog(single);
        TCOMBOKEYINFO combo{};
        combo.nModifier = 3;
        combo.nKeyValue1 = 0x43;
        grab("FrmCombo", "dialog-combo");
        ShowComboDialog(combo);
        TFIREKEYINFO fire{};
        grab("FrmFire", "dialog-fire");
        ShowFireDialog(fire);
        std::u16string name;
        grab("FrmCreat", "dialog-create-macro");
        ShowCreateMacroDialog(name);
    }
}

} // namespace
} // namespace zrv
