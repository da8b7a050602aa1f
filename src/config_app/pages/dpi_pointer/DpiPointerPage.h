// The DPI page ("Layout2"): five sensitivity levels, each with its level button (pressed =
// the level is off), LINK XY, an X and a Y bar with their values, and the radios that choose
// the level the mouse uses now. The pointer and polling controls live on the GENERAL page
// (PointerPanel).
#pragma once

#include "config_app/pages/ConfigPage.h"
#include "config_app/pages/dpi_pointer/DpiPointerRules.h"

#include <array>

class QLabel;

namespace zrv {

class EditingSession;
class TSkinCheckBox;
class TSkinPictureButton;
class TSkinRadioButton;
class TSkinTrackBar;
struct PageServices;

class DpiPointerPage : public ConfigPage {
    Q_OBJECT
public:
    DpiPointerPage(EditingSession& session, PageServices& services, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

    // One row of DpiRowTable.
    struct DpiRow {
        TSkinPictureButton* level = nullptr;
        TSkinCheckBox* link = nullptr;
        TSkinTrackBar* x = nullptr;
        TSkinTrackBar* y = nullptr;
        QLabel* xText = nullptr;
        QLabel* yText = nullptr;
        TSkinRadioButton* current = nullptr;
    };
    const DpiRow& Row(int i) const { return rows_[static_cast<size_t>(i)]; }

    void SetDpiRowEnabled(int row, bool enabled);
    void RefreshDpiLevels();

private:
    void CreateRow(int i);
    void DpiValueChanged(int row, DpiAxis axis, int value);
    void LevelToggled(int row);
    void CurrentLevelChecked(int row);

    EditingSession& session_;
    PageServices& services_;
    std::array<DpiRow, DpiRowCount> rows_{};
    bool levelHandlersDetached_ = false;
};

} // namespace zrv
