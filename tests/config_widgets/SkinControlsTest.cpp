/*
 * Tests the skinned buttons, radios and track bars by reading back what they draw and how their
 * state changes. Drawing is checked through grab(), which renders a widget without showing it;
 * clicks are made with click(), and the track bar gets mouse events sent straight to it. The last
 * test lays the controls out on one panel and saves a picture for a person to judge.
 */
#include "QtTestApp.h"

#include "config_app/skin/ImageDataBase.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinTrackBar.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrv;

namespace {

class SkinControlsTest : public ::testing::Test {
protected:
    void SetUp() override { zrvtest::EnsureApplication(); }
};

// Counts pixels with any alpha above zero, so half-transparent ones count too. It lets a test
// demand that something was painted without fixing what it looks like.
int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST_F(SkinControlsTest, ButtonWithoutPicturesDrawsItsBuiltInLook) {
    TSkinPictureButton button(QStringLiteral("BtnApply"), QStringLiteral("APPLY"));
    button.resize(100, 30);
    const QImage normal = button.grab().toImage();
    // More than 1500 of the 3000 pixels must be painted, that is, over half of the button.
    EXPECT_GT(OpaquePixels(normal), 100 * 30 / 2);

    // Qt ignores setChecked on a button that is not checkable, so this has to come first.
    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_EQ(button.VisibleState(), skin::ButtonState::Pressed);
    EXPECT_NE(button.grab().toImage(), normal);
}

TEST_F(SkinControlsTest, ButtonShowsItsPictureForTheState) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("buttons")));
    // Solid colours make one pixel enough to tell which picture was drawn: red is the normal
    // state, blue the pressed one. The pictures have the button's size, and (50, 15) is its
    // centre.
    for (auto [name, colour] : {std::pair{"ok-1.png", Qt::red}, std::pair{"ok-3.png", Qt::blue}}) {
        QImage image(100, 30, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(dir.filePath(QStringLiteral("buttons/") + QLatin1String(name)));
    }
    // The folder on disk is `buttons` while the assignment below asks for `Buttons`, so on a
    // case-sensitive file system the test also depends on a lookup that ignores case.
    TImageDataBase store(dir.path());
    TSkinPictureButton button(QStringLiteral("BtnOK"));
    button.resize(100, 30);
    // ok-2.png is missing: the hot state falls back to the normal picture.
    AssignButtonPictures(store, button, QStringLiteral("ok-1.png"), QStringLiteral("ok-2.png"),
                         QStringLiteral("ok-3.png"), QStringLiteral("Buttons"));
    EXPECT_TRUE(button.HotPicture().isNull());
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 15), QColor(Qt::red));
    // setDown changes the pressed state alone, without a click or a change of the checked state.
    button.setDown(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(50, 15), QColor(Qt::blue));
}

TEST_F(SkinControlsTest, RadiosOfOneGroupExcludeEachOther) {
    QWidget window;
    auto* r125 = new TSkinRadioButton(QStringLiteral("Radio125"), QStringLiteral("125HZ"),
                                      QStringLiteral("RadioPolling"), &window);
    auto* r250 = new TSkinRadioButton(QStringLiteral("Radio250"), QStringLiteral("250HZ"),
                                      QStringLiteral("RadioPolling"), &window);
    auto* other = new TSkinRadioButton(QStringLiteral("DPIL1"), QStringLiteral(""),
                                       QStringLiteral("DPIINDEXSEL"), &window);
    // This radio shares the parent but not the group name. Qt's own exclusivity goes by parent and
    // would uncheck it, so its staying checked shows that the group name decides.
    other->setChecked(true);
    r125->setChecked(true);
    r250->click();
    EXPECT_FALSE(r125->isChecked());
    EXPECT_TRUE(r250->isChecked());
    EXPECT_TRUE(other->isChecked());
    r250->click(); // clicking a checked radio keeps it checked
    EXPECT_TRUE(r250->isChecked());
}

TEST_F(SkinControlsTest, VerticalTrackBarHasItsMinimumAtTheBottomAndSnaps) {
    TSkinTrackBar bar(QStringLiteral("TrackCPI1X"), Qt::Vertical);
    bar.setRange(50, 16400);
    bar.SetFrequency(50);
    bar.resize(18, 216);
    int changes = 0;
    QObject::connect(&bar, &QAbstractSlider::valueChanged, [&changes] { ++changes; });
    // Sends a press and a release at height `y`, in the middle of the 18-pixel width. While the
    // left button goes down it is listed as held; on release the held buttons are already empty.
    // Since y grows downwards, 215 is the bottom row of the 216-pixel bar and 0 the top.
    auto press = [&bar](int y) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(9, y), bar.mapToGlobal(QPointF(9, y)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(9, y), bar.mapToGlobal(QPointF(9, y)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &up);
    };
    press(215);
    EXPECT_EQ(bar.value(), 50);
    press(0);
    EXPECT_EQ(bar.value(), 16400);
    // This is halfway up the bar, where an unsnapped value such as 8225 would leave a remainder of
    // 25. The test asks for a multiple of the frequency and does not fix the exact value.
    press(108);
    EXPECT_EQ(bar.value() % 50, 0);
    // The value was raised to the minimum of 50 by setRange, before the signal was connected, so
    // the first press need not count. The jump to 16400 and the one back to the middle must.
    EXPECT_GE(changes, 2);
}

TEST_F(SkinControlsTest, RenderBuiltInControlsForALook) {
    QWidget panel;
    panel.resize(360, 170);
    panel.setStyleSheet(QStringLiteral("background: #17191E;"));
    panel.setAttribute(Qt::WA_StyledBackground);
    auto* tab =
        new TSkinPictureButton(QStringLiteral("BtnMainConfig"), QStringLiteral("GENERAL"), &panel);
    tab->SetKind(skin::ButtonKind::Tab);
    tab->SetStaysPressed(true);
    tab->setChecked(true);
    tab->setGeometry(10, 10, 120, 33);
    auto* assign =
        new TSkinPictureButton(QStringLiteral("BtnSet1"), QStringLiteral("CLICK"), &panel);
    assign->SetKind(skin::ButtonKind::Assign);
    assign->SetBadgeNumber(1);
    assign->setGeometry(140, 12, 150, 26);
    auto* check = new TSkinCheckBox(QStringLiteral("CheckCPI1"), QStringLiteral("LINK XY"), &panel);
    check->setChecked(true);
    check->setGeometry(10, 60, 120, 20);
    auto* radio = new TSkinRadioButton(QStringLiteral("Radio500"), QStringLiteral("500HZ"),
                                       QStringLiteral("RadioPolling"), &panel);
    radio->setChecked(true);
    radio->setGeometry(140, 60, 100, 20);
    auto* bar = new TSkinTrackBar(QStringLiteral("TrackPointSpeed"), Qt::Horizontal, &panel);
    bar->setRange(1, 20);
    bar->setValue(12);
    bar->setGeometry(10, 100, 260, 18);
    auto* dpi = new TSkinTrackBar(QStringLiteral("TrackCPI1X"), Qt::Vertical, &panel);
    // The range has to be set before the value: a Qt slider's default maximum is 99, and 3200
    // would be cut down to it.
    dpi->setRange(50, 16400);
    dpi->setValue(3200);
    dpi->setGeometry(310, 10, 18, 150);
    // Grabbing the parent draws its children as well, so one picture holds all the controls.
    const QImage shot = panel.grab().toImage();
    zrvtest::SaveScreenshot(shot, QStringLiteral("skinned-controls.png"));
}
