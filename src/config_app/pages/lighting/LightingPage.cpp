/*
 * Builds the light controls, turns their events into edits of the current profile and loads the
 * profile back into them. A user's change goes through the editing session first and then, where
 * the control calls for it, to the mouse through the function objects in the page services, each
 * of which may be empty and is tested before use. RefreshFromProfile is the way back: it sets the
 * widgets under the refreshing_ flag, which keeps the switches and mode radios from answering as
 * if the user had clicked. The session's LED shadow is a second copy of the LED block that the
 * colour, brightness and speed handlers keep in step with the profile.
 */
#include "config_app/pages/lighting/LightingPage.h"

#include "config_app/pages/PageServices.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPalette.h"
#include "config_app/skin/SkinStyleSheets.h"
#include "config_app/widgets/SkinCheck.h"
#include "config_app/widgets/SkinImage.h"

#include <QColorDialog>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>

namespace zrv {

namespace {

constexpr int PanelLeft = 300;
constexpr int RightLeft = 575;
constexpr int SwatchSize = 25;
constexpr int SwatchStep = 29;
// Eight swatches take 8 * 29 - 4 = 228 pixels, which fits the colour panel's width of 250.
constexpr int SwatchesPerRow = 8;

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(geometry);
    label->setProperty("groupTitle", true);
    return label;
}

// A swatch: a 25 x 25 rounded square in its colour with a grey outline.
class SwatchButton : public QAbstractButton {
public:
    SwatchButton(const QString& name, uint32_t argb, QWidget* parent)
        : QAbstractButton(parent), colour_(argb) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(underMouse() ? skin::Text : 0xFF908989u), 1));
        painter.setBrush(QColor::fromRgba(colour_));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }

private:
    uint32_t colour_;
};

} // namespace

ColourBox::ColourBox(const QString& objectName, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(objectName);
    // The dialog blocks until it is closed and returns an invalid colour when cancelled; the box
    // then keeps its colour and reports nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        const QColor picked = QColorDialog::getColor(colour_, window());
        if (picked.isValid())
            Choose(picked);
    });
}

// Must stay silent: ColourChosen leads to ColourChange, which calls ShowColour, which comes back
// here. A signal from this method would make that loop endless.
void ColourBox::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void ColourBox::Choose(const QColor& colour) {
    SetColour(colour);
    emit ColourChosen(colour);
}

// Draws a square sample at the left and the colour's hex name beside it. At the page's box height
// of 24 the sample is 16 pixels wide and the text starts at 26.
void ColourBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(skin::Border), 1));
    painter.setBrush(QColor::fromRgba(skin::PanelRaised));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setBrush(colour_);
    painter.drawRoundedRect(QRectF(4, 4, height() - 8, height() - 8), 2, 2);
    painter.setPen(QColor::fromRgba(skin::Text));
    painter.drawText(rect().adjusted(height() + 2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     colour_.name(QColor::HexRgb).toUpper());
}

// Creation order matters for the first two widgets: they share one rectangle, and a later sibling
// lies on top, so the coloured background ends up beneath the mouse picture.
LightingPage::LightingPage(EditingSession& session, PageServices& services, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout3"), parent), session_(session), services_(services) {
    setStyleSheet(skin::GroupTitleStyleSheet());
    const int w = skin::MouseColorSize.width * 3 / 4;
    const int h = skin::MouseColorSize.height * 3 / 4;
    colourBack_ = new QWidget(this);
    colourBack_->setObjectName(QStringLiteral("RectMouseColorLayoutBackColor"));
    colourBack_->setGeometry(20, 20, w, h);
    picture_ = new TSkinImage(QStringLiteral("ImageMouseLayoutColor"), this);
    picture_->setGeometry(20, 20, w, h);
    CreateColourPanel();
    CreateBrightnessPanel();
    CreateSwitchesAndModes();
    sensorLift_ = new QSpinBox(this);
    sensorLift_->setObjectName(QStringLiteral("SpinBox1"));
    sensorLift_->setRange(0, 32);
    sensorLift_->setReadOnly(true);
    sensorLift_->hide();
    // The box is hidden, so this runs when code changes its value. Both marks are false, so the
    // edit is stored without raising the session's changed flags. The range of 0 to 32 means the
    // cast to a byte loses nothing.
    connect(sensorLift_, &QSpinBox::valueChanged, this, [this](int value) {
        session_.Edit([value](TMouseProfileInfo& p) { p.ConfigInfo.Sensorlift.SensorLift = value; },
                      EditMarks{false, false});
        if (services_.sendSensorLift)
            services_.sendSensorLift(static_cast<uint8_t>(value));
    });
}

void LightingPage::CreateColourPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Rectangle6"));
    panel->setGeometry(PanelLeft, 0, 250, 232);
    AddLabel(panel, "LabelCustomColor", "CUSTOM LIGHT COLOR", QRect(0, 0, 250, 18));
    colourBox_ = new ColourBox(QStringLiteral("ComboColorSelect"), panel);
    colourBox_->setGeometry(0, 22, 130, 24);
    connect(colourBox_, &ColourBox::ColourChosen, this,
            [this](const QColor& c) { ColourChange(c.rgb(), false); });
    AddLabel(panel, "LabelLightColor", "LIGHT COLOR", QRect(0, 56, 250, 18));
    // Fills rows from the left. Swatch 10 falls in row 1, column 2, at x 58 and y 107, and is
    // named Rectangle20; the last one, 32, stands alone in row 4 and ends at 219, inside the
    // panel's 232.
    for (int i = 0; i < SwatchCount; ++i) {
        const uint32_t colour = SwatchColours()[static_cast<size_t>(i)];
        auto* swatch = new SwatchButton(QStringLiteral("Rectangle%1").arg(10 + i), colour, panel);
        swatch->setGeometry((i % SwatchesPerRow) * SwatchStep,
                            78 + (i / SwatchesPerRow) * SwatchStep, SwatchSize, SwatchSize);
        // The colour is captured by value because the loop's variable is gone by the time of a
        // click.
        connect(swatch, &QAbstractButton::clicked, this,
                [this, colour] { ColourChange(colour, true); });
        swatches_[static_cast<size_t>(i)] = swatch;
    }
}

void LightingPage::CreateBrightnessPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Rectangle7"));
    panel->setGeometry(PanelLeft, 244, 260, 130);
    AddLabel(panel, "LabelBrightness", "BRIGHTNESS LEVEL", QRect(0, 0, 250, 18));
    static constexpr const char* BrightNames[3] = {"RadioLevelLow", "RadioLevelMid",
                                                   "RadioLevelHigh"};
    static constexpr const char* BrightTexts[3] = {"LOW", "MIDDLE", "HIGH"};
    for (int i = 0; i < 3; ++i) {
        auto* radio =
            new TSkinRadioButton(QString::fromUtf8(BrightNames[i]),
                                 QString::fromUtf8(BrightTexts[i]), QStringLiteral("Light"), panel);
        radio->setGeometry(i * 84, 22, 82, 20);
        radio->setProperty("tag", i + 1);
        // A change of radio toggles two buttons, the one losing the check and the one gaining it.
        // Only the second may write, or the old level could be stored over the new one.
        connect(radio, &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (!checked)
                return;
            const int level = BrightnessOfRadio(i);
            // The shadow is set along with the profile so that both hold the same level.
            session_.LedShadow().BRIGHT_LEVEL = static_cast<uint8_t>(level);
            session_.Edit(
                [level](TMouseProfileInfo& p) { p.ConfigInfo.LEDConfig.BRIGHT_LEVEL = level; });
        });
        brightness_[static_cast<size_t>(i)] = radio;
    }
    AddLabel(panel, "LabelBreathSpeed", "BREATHING SPEED", QRect(0, 54, 250, 18));
    static constexpr const char* SpeedNames[4] = {"RadioSPClose", "RadioSPHigh", "RadioSPMid",
                                                  "RadioSPLow"};
    static constexpr const char* SpeedTexts[4] = {"FULL LIGHT", "HIGH", "MIDDLE", "LOW"};
    for (int i = 0; i < 4; ++i) {
        auto* radio =
            new TSkinRadioButton(QString::fromUtf8(SpeedNames[i]), QString::fromUtf8(SpeedTexts[i]),
                                 QStringLiteral("SPEED"), panel);
        // Two columns of two: radio 3 lands at x 126, y 100.
        radio->setGeometry((i % 2) * 126, 76 + (i / 2) * 24, 124, 20);
        connect(radio, &QAbstractButton::toggled, this, [this, i](bool checked) {
            if (!checked)
                return;
            const int speed = BreathSpeedOfRadio(i);
            session_.LedShadow().BREATH_SPEED = static_cast<uint8_t>(speed);
            session_.Edit(
                [speed](TMouseProfileInfo& p) { p.ConfigInfo.LEDConfig.BREATH_SPEED = speed; });
        });
        speeds_[static_cast<size_t>(i)] = radio;
    }
}

void LightingPage::CreateSwitchesAndModes() {
    AddLabel(this, "LabelLightSwitch", "LIGHT SWITCH", QRect(RightLeft, 0, 190, 18));
    static constexpr const char* SwitchNames[3] = {"CBBREATHINGONOFF", "CBSCROLLLIGHTONOFF",
                                                   "CBEFFECTSLIGHTONOFF"};
    static constexpr const char* SwitchTexts[3] = {"BREATHING(ON/OFF)", "SCROLLING(ON/OFF)",
                                                   "EFFECTS(ON/OFF)"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new TSkinCheckBox(QString::fromUtf8(SwitchNames[i]),
                                      QString::fromUtf8(SwitchTexts[i]), this);
        // The boxes are not placed in index order: Scrolling is at 22, Effects at 46 and the
        // hidden Breathing box at 70.
        box->setGeometry(RightLeft, 22 + (i == 0 ? 48 : (i - 1) * 24), 190, 20);
        // The loop index doubles as the enum value, so the name and text tables must keep the
        // order of LightSwitch. Switch() relies on the same order.
        const auto which = static_cast<LightSwitch>(i);
        connect(box, &QAbstractButton::toggled, this, [this, which](bool on) {
            if (!refreshing_)
                SwitchChanged(which, on);
        });
        switches_[static_cast<size_t>(i)] = box;
    }
    switches_[0]->hide(); // the breathing switch stays hidden; it still works

    // The modes have a container of their own so that one setEnabled call greys out the whole
    // group while the effects are off.
    modeLayout_ = new QWidget(this);
    modeLayout_->setObjectName(QStringLiteral("LayoutLIGHTMODE"));
    modeLayout_->setGeometry(RightLeft, 84, 190, 170);
    AddLabel(modeLayout_, "LabelLightMode", "LIGHT MODE", QRect(0, 0, 190, 18));
    static constexpr const char* ModeTexts[LightModeRadioCount] = {
        "MODE 1 (STANDARD)", "MODE 2  (UP/DOWN)",  "MODE 3 (LEFT/RIGHT)",
        "MODE 4 (CYCLE)",    "MODE 5 (BREATHING)", "MODE OFF"};
    for (int i = 0; i < LightModeRadioCount; ++i) {
        auto* radio = new TSkinRadioButton(QStringLiteral("LIGHTMODE%1").arg(i + 1),
                                           QString::fromUtf8(ModeTexts[i]),
                                           QStringLiteral("LIGHTMODEGROUP"), modeLayout_);
        radio->setGeometry(0, 22 + i * 24, 190, 20);
        // The last radio gets no handler: it only reflects the stored mode, and the effects switch
        // is what turns the light off.
        if (i < 5) {
            connect(radio, &QAbstractButton::toggled, this, [this, i](bool checked) {
                if (checked && !refreshing_)
                    ModeChecked(i);
            });
        } else {
            radio->hide(); // MODE OFF: checked while the effects are off
        }
        modes_[static_cast<size_t>(i)] = radio;
    }
}

TSkinCheckBox* LightingPage::Switch(LightSwitch which) const {
    return switches_[static_cast<size_t>(which)];
}

std::vector<ProfilePart> LightingPage::Parts() const {
    return {ProfilePart::Lighting};
}

// Changes only what is on screen, not the profile or the mouse. Alpha is forced to opaque, and the
// one arg call fills both %1 places in the gradient.
void LightingPage::ShowColour(uint32_t argb) {
    const QColor colour = QColor::fromRgba(argb | 0xFF000000u);
    colourBack_->setStyleSheet(
        QStringLiteral("background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, "
                       "stop:0 %1, stop:0.55 %1, stop:1 transparent);")
            .arg(colour.name()));
    colourBox_->SetColour(colour);
}

// Starts from the profile's current LED block, so that the mode, brightness and speed already
// stored survive, and replaces only the colour. For 0xFF2484EA the profile receives R 24, G 84, B
// EA, while the preview carries the inverted bytes DB, 7B, 15.
void LightingPage::ColourChange(uint32_t argb, bool) {
    TLEDCONFIG& shadow = session_.LedShadow();
    shadow = session_.Profile().ConfigInfo.LEDConfig;
    SetLedColour(shadow, argb);
    ShowColour(argb);
    if (services_.sendLedPreview)
        services_.sendLedPreview(InvertedForPreview(shadow));
    const TLEDCONFIG copy = shadow;
    session_.Edit([copy](TMouseProfileInfo& p) { p.ConfigInfo.LEDConfig = copy; });
}

// The edit has to come first, because the steps below read the profile again. Switching the
// effects may also change the light mode, so the mode radios are brought into line; refreshing_
// keeps that from calling ModeChecked or this method again.
void LightingPage::SwitchChanged(LightSwitch which, bool on) {
    session_.Edit([which, on](TMouseProfileInfo& p) { SetLightSwitch(p.ConfigInfo, which, on); });
    if (which == LightSwitch::Effects) {
        modeLayout_->setEnabled(on);
        refreshing_ = true;
        RefreshLightModeRadios();
        refreshing_ = false;
    }
    if (services_.writeLedNow)
        services_.writeLedNow(session_.Profile().ConfigInfo.LEDConfig);
}

// Runs for radios 0 to 4 only, so the mode is a real code, such as 8 for radio 2. The block is
// read after the edit and therefore holds the new mode; the preview gets it with inverted colours,
// the write gets it as stored.
void LightingPage::ModeChecked(int radio) {
    const int mode = LightModeOfRadio(radio);
    session_.Edit([mode](TMouseProfileInfo& p) { p.ConfigInfo.LEDConfig.LIGHT_MODE = mode; });
    const TLEDCONFIG& led = session_.Profile().ConfigInfo.LEDConfig;
    if (services_.sendLedPreview)
        services_.sendLedPreview(InvertedForPreview(led));
    if (services_.writeLedNow)
        services_.writeLedNow(led);
}

// Checks the radio whose code equals the stored mode: 8 checks radio 2, and 1 checks the hidden
// MODE OFF. Callers set refreshing_ around this, since the setChecked calls would otherwise count
// as user changes.
void LightingPage::RefreshLightModeRadios() {
    const int mode = session_.Profile().ConfigInfo.LEDConfig.LIGHT_MODE;
    for (int i = 0; i < LightModeRadioCount; ++i)
        modes_[static_cast<size_t>(i)]->setChecked(LightModeOfRadio(i) == mode);
    // The effects box follows the light mode here, not the stored switch. With mode 1 it ends up
    // unchecked and the modes disabled, even if lightEffectOnoff is 1.
    const bool effects = !modes_[LightModeRadioCount - 1]->isChecked();
    switches_[static_cast<size_t>(LightSwitch::Effects)]->setChecked(effects);
    modeLayout_->setEnabled(effects);
}

void LightingPage::RefreshFromProfile(ProfilePart part) {
    if (part != ProfilePart::Lighting)
        return;
    refreshing_ = true;
    const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
    Switch(LightSwitch::Effects)->setChecked(config.lightEffectOnoff == 1);
    Switch(LightSwitch::Scrolling)->setChecked(config.scrollingLightOnoff == 1);
    Switch(LightSwitch::Breathing)->setChecked(config.breathingLightOnoff == 1);
    // A copy, because checking the radios below can run handlers that edit the profile.
    const TLEDCONFIG led = config.LEDConfig;
    // A stored level that no radio stands for gives -1 and leaves these radios as they were.
    if (const int r = RadioOfBrightness(led.BRIGHT_LEVEL); r >= 0)
        brightness_[static_cast<size_t>(r)]->setChecked(true);
    if (const int r = RadioOfBreathSpeed(led.BREATH_SPEED); r >= 0)
        speeds_[static_cast<size_t>(r)]->setChecked(true);
    ShowColour(LedColour(led));
    RefreshLightModeRadios();
    // The spin box's handler does not look at refreshing_, so its signals are blocked instead;
    // otherwise loading a profile would edit it and send the value to the mouse.
    sensorLift_->blockSignals(true);
    sensorLift_->setValue(config.Sensorlift.SensorLift);
    sensorLift_->blockSignals(false);
    refreshing_ = false;
    // From here on the shadow matches the block just shown, and the preview makes the mouse show
    // it too.
    session_.LedShadow() = led;
    if (services_.sendLedPreview)
        services_.sendLedPreview(InvertedForPreview(led));
}

void LightingPage::ApplySkin(TImageDataBase& store) {
    AssignImagePicture(store, *picture_, skin_files::MouseLighting);
}

void LightingPage::Retranslate() {}

} // namespace zrv
