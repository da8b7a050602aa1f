/*
 * Shows four sliders, the polling radios and a picture that spins on a double click. A moved
 * slider or checked radio is written to the profile through the session; three sliders also update
 * the session's pointer settings block, while the double-click time goes to a service callback.
 * RefreshFromProfile runs the other way by setting the widgets, which triggers the same handlers
 * whenever a widget really changes. BarChanged tells the sliders apart by comparing pointers, so
 * it has an effect only once AddBar's results are stored in the members.
 */
#include "config_app/pages/dpi_pointer/PointerPanel.h"

#include "config_app/pages/PageServices.h"
#include "config_app/pages/dpi_pointer/DpiPointerRules.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/skin/SkinPictures.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinTrackBar.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace zrv {

namespace {
constexpr int Left = 10;
constexpr int BarWidth = 180;
constexpr int BarStep = 52;
} // namespace

SpinningPicture::SpinningPicture(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
}

void SpinningPicture::SetRotateAngle(qreal angle) {
    angle_ = angle;
    update();
}

void SpinningPicture::Spin() {
    // The turn ends at 360 degrees, which looks the same as 0, so the picture comes to rest
    // upright. The animation deletes itself when it stops, and as a child of the widget it also
    // goes if the widget is destroyed during a spin.
    auto* animation = new QPropertyAnimation(this, "RotateAngle", this);
    animation->setObjectName(QStringLiteral("FloatAnimationTest"));
    animation->setStartValue(0.0);
    animation->setEndValue(360.0);
    animation->setDuration(1200);
    animation->setEasingCurve(QEasingCurve::InOutBounce);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SpinningPicture::mouseDoubleClickEvent(QMouseEvent*) {
    Spin();
}

void SpinningPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = rect().center();
    // With the origin moved to the centre and the box laid around it, the picture turns on the
    // spot. In a 90 by 90 widget the size is 82, so the box runs from -41 to 41.
    painter.translate(centre);
    painter.rotate(angle_);
    const qreal size = std::min(width(), height()) - 8;
    const QRectF box(-size / 2, -size / 2, size, size);
    if (!picture_.isNull()) {
        painter.drawImage(box, picture_);
        return;
    }
    // Built-in look: a small mouse seen from above.
    QPainterPath body;
    body.addRoundedRect(QRectF(-size * 0.28, -size * 0.42, size * 0.56, size * 0.84), size * 0.26,
                        size * 0.26);
    painter.setPen(QPen(QColor::fromRgba(skin::Border), 1.5));
    painter.setBrush(QColor::fromRgba(skin::PanelRaised));
    painter.drawPath(body);
    painter.setPen(QPen(QColor::fromRgba(skin::AccentBright), 2));
    painter.drawLine(QPointF(0, -size * 0.42), QPointF(0, -size * 0.1));
    painter.drawLine(QPointF(-size * 0.28, -size * 0.1), QPointF(size * 0.28, -size * 0.1));
}

PointerPanel::PointerPanel(EditingSession& session, PageServices& services, QWidget* parent)
    : QWidget(parent), session_(session), services_(services) {
    setObjectName(QStringLiteral("RectMouseSet"));
    accele_ = AddBar("TrackAccele", "ACCELERATION", 0, 0, 3, 1);
    pointSpeed_ = AddBar("TrackPointSpeed", "POINTER SPEED", 1, 1, 20, 1);
    scrollSpeed_ = AddBar("TrackScrollSpeed", "SCROLL SPEED", 2, 1, 10, 1);
    // The value of this bar is not the time itself: the handler mirrors it, so 200 on the bar
    // means 900 ms.
    doubleClick_ = AddBar("TrackMouseDBClick", "DOUBLE CLICK SPEED", 3, DoubleClickMinimum,
                          DoubleClickMaximum, 1);

    auto* rate = new QWidget(this);
    rate->setObjectName(QStringLiteral("RectRate"));
    const int rateTop = 4 * BarStep + 8;
    rate->setGeometry(0, rateTop, Left + BarWidth + 10, 70);
    auto* rateLabel = new QLabel(QStringLiteral("POLLING RATE"), rate);
    rateLabel->setGeometry(Left, 0, BarWidth, 18);
    static constexpr const char* Names[4] = {"Radio125", "Radio250", "Radio500", "Radio1000"};
    static constexpr const char* Texts[4] = {"125HZ", "250HZ", "500HZ", "1000HZ"};
    // The index picks the name, the text and, through PollingChecked, the rate, so the two tables
    // here must keep the order of PollingRates. Two radios go in a row; index 3 lands at 105, 44.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new TSkinRadioButton(QString::fromUtf8(Names[i]), QString::fromUtf8(Texts[i]),
                                           QStringLiteral("RadioPolling"), rate);
        radio->setProperty("tag", i);
        radio->setGeometry(Left + (i % 2) * 95, 22 + (i / 2) * 22, 92, 20);
        connect(radio, &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (checked)
                PollingChecked(i);
        });
        polling_[static_cast<size_t>(i)] = radio;
    }

    auto* testBox = new QWidget(this);
    testBox->setObjectName(QStringLiteral("ListBoxMouseTest"));
    testBox->setGeometry(Left, rateTop + 76, BarWidth, 100);
    test_ = new SpinningPicture(QStringLiteral("ImageTest"), testBox);
    test_->setGeometry((BarWidth - 90) / 2, 5, 90, 90);
}

TSkinTrackBar* PointerPanel::AddBar(const char* name, const char* caption, int row, int minimum,
                                    int maximum, int frequency) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setObjectName(QString::fromUtf8(name) + QStringLiteral("Caption"));
    label->setGeometry(Left, row * BarStep, BarWidth, 18);
    auto* bar = new TSkinTrackBar(QString::fromUtf8(name), Qt::Horizontal, this);
    // Set before connecting, so that moving a new slider from 0 into its range does not call
    // BarChanged.
    bar->setRange(minimum, maximum);
    bar->SetFrequency(frequency);
    bar->setTracking(true);
    bar->setGeometry(Left, row * BarStep + 20, BarWidth, 24);
    connect(bar, &QAbstractSlider::valueChanged, this,
            [this, bar](int value) { BarChanged(bar, value); });
    return bar;
}

void PointerPanel::BarChanged(TSkinTrackBar* bar, int value) {
    TPointerSettingsBlock& block = session_.PointerSettings();
    if (bar == scrollSpeed_) {
        session_.Edit([value](TMouseProfileInfo& p) { p.ConfigInfo.VWheelSpeed = value; });
        block.WheelScrollLines = value;
    } else if (bar == pointSpeed_) {
        session_.Edit([value](TMouseProfileInfo& p) { p.ConfigInfo.PointerSpeed = value; });
        block.PointerSpeed = value;
    } else if (bar == accele_) {
        session_.Edit([value](TMouseProfileInfo& p) { p.ConfigInfo.PointerAcceleration = value; });
        block.AccelerationLevel = value;
    } else if (bar == doubleClick_) {
        // The time is stored, not the bar position: bar 300 puts 800 ms into the profile and the
        // callback.
        const int ms = DoubleClickTimeOfBar(value);
        session_.Edit([ms](TMouseProfileInfo& p) { p.ConfigInfo.DoubleClickSpeed = ms; });
        if (services_.setDoubleClickTime)
            services_.setDoubleClickTime(ms);
    }
}

void PointerPanel::PollingChecked(int radio) {
    const int rate = ReportRateOfPollingRadio(radio);
    session_.Edit([rate](TMouseProfileInfo& p) { p.ConfigInfo.ReportRate = rate; },
                  EditMarks{true, true});
}

void PointerPanel::RefreshFromProfile(ProfilePart part) {
    const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
    if (part == ProfilePart::ReportRate) {
        // A rate without a radio, such as 333, gives -1 and leaves the radios as they were. For a
        // known rate, checking its radio writes the same rate back, since both lookups use one
        // table.
        const int radio = PollingRadioOfReportRate(config.ReportRate);
        if (radio >= 0)
            polling_[static_cast<size_t>(radio)]->setChecked(true);
        return;
    }
    if (part != ProfilePart::Pointer)
        return;
    scrollSpeed_->setValue(config.VWheelSpeed);
    pointSpeed_->setValue(config.PointerSpeed);
    accele_->setValue(config.PointerAcceleration);
    // Called directly because the bar's handler runs only if the bar moves; with an unchanged
    // position the profile's time would not be passed on.
    if (services_.setDoubleClickTime)
        services_.setDoubleClickTime(config.DoubleClickSpeed);
    doubleClick_->setValue(DoubleClickBarOfTime(config.DoubleClickSpeed));
}

void PointerPanel::ApplySkin(TImageDataBase& store) {
    // The store is given the widget's own picture to fill. While that picture is null, paintEvent
    // draws the built-in mouse instead.
    if (store.AssignIMAGE(test_->Picture(), QString::fromUtf8(skin_files::MouseTest.name)))
        test_->update();
}

} // namespace zrv
