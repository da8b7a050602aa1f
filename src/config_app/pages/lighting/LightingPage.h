// The LIGHT page ("Layout3"): the mouse picture in the current colour, the colour panel (33
// swatches and a colour box), brightness and breathing speed, the light switches and the
// light modes. Colour changes are previewed on the mouse at once; switch and mode changes
// write the profile's LED block at once.
#pragma once

#include "config_app/pages/ConfigPage.h"
#include "config_app/pages/lighting/LightingRules.h"

#include <QAbstractButton>
#include <array>

class QSpinBox;

namespace zrv {

class EditingSession;
class TSkinCheckBox;
class TSkinImage;
class TSkinRadioButton;
struct PageServices;

// The colour box: shows a colour; a click lets the user pick another (no alpha).
class ColourBox : public QAbstractButton {
    Q_OBJECT
public:
    ColourBox(const QString& objectName, QWidget* parent);
    QColor Colour() const { return colour_; }
    // Shows `colour` without reporting a change.
    void SetColour(const QColor& colour);
    // As if the user picked `colour`.
    void Choose(const QColor& colour);
    QSize sizeHint() const override { return {120, 24}; }

signals:
    void ColourChosen(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{Qt::white};
};

class LightingPage : public ConfigPage {
    Q_OBJECT
public:
    LightingPage(EditingSession& session, PageServices& services, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

    // What the page's events do.
    void ColourChange(uint32_t argb, bool fromSwatch);
    void RefreshLightModeRadios();

    QAbstractButton* Swatch(int i) const { return swatches_[static_cast<size_t>(i)]; }
    ColourBox* ColourSelect() const { return colourBox_; }
    TSkinCheckBox* Switch(LightSwitch which) const;
    TSkinRadioButton* ModeRadio(int i) const { return modes_[static_cast<size_t>(i)]; }
    TSkinRadioButton* BrightnessRadio(int i) const { return brightness_[static_cast<size_t>(i)]; }
    TSkinRadioButton* SpeedRadio(int i) const { return speeds_[static_cast<size_t>(i)]; }

private:
    void CreateColourPanel();
    void CreateBrightnessPanel();
    void CreateSwitchesAndModes();
    void SwitchChanged(LightSwitch which, bool on);
    void ModeChecked(int radio);
    void ShowColour(uint32_t argb);

    EditingSession& session_;
    PageServices& services_;
    TSkinImage* picture_ = nullptr;
    QWidget* colourBack_ = nullptr;
    ColourBox* colourBox_ = nullptr;
    std::array<QAbstractButton*, SwatchCount> swatches_{};
    std::array<TSkinRadioButton*, 3> brightness_{};
    std::array<TSkinRadioButton*, 4> speeds_{};
    std::array<TSkinCheckBox*, 3> switches_{};
    std::array<TSkinRadioButton*, LightModeRadioCount> modes_{};
    QWidget* modeLayout_ = nullptr;
    QSpinBox* sensorLift_ = nullptr;
    // While the page shows the profile, the mode radios and switches write nothing.
    bool refreshing_ = false;
};

} // namespace zrv
