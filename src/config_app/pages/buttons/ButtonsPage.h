// The GENERAL page ("Layout1"): the mouse picture, front or side, with one assignment button
// per mouse button, and the pointer and polling controls beside it. A click on an assignment
// button opens the assignment menu; the choice changes the button's entry of the current
// profile through the editing session.
#pragma once

#include "config_app/pages/ConfigPage.h"

#include <array>

namespace zrv {

class EditingSession;
class PointerPanel;
class TSkinImage;
class TSkinPictureButton;
struct PageServices;

class ButtonsPage : public ConfigPage {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 18;

    ButtonsPage(EditingSession& session, PageServices& services, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

    // Once the window's menu and macro set exist: the menu reports its choices here.
    void ConnectMenu();
    // The macro entries of the assignment menu, from the macro set.
    void RebuildMacroMenu();
    // The macro buttons of the current profile matched with the macro set's macros.
    void ResolveButtonMacros();
    // Rebuilds the macro menu and captions every button from its entry.
    void RefreshButtonCaptions();
    // 0 front, 1 side.
    void ShowMouseView(int view);
    // What a click on assignment button `index` does.
    void OpenAssignmentMenu(int index);
    // What choosing menu item `menuId` for the selected button does.
    void AssignMenuChoice(int menuId);

    TSkinPictureButton* AssignButton(int index) const {
        return buttons_[static_cast<size_t>(index)];
    }
    PointerPanel& Pointer() const { return *pointer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateViews();
    void SetButtonCaption(int index, int menuId);

    EditingSession& session_;
    PageServices& services_;
    std::array<TSkinPictureButton*, ButtonCount> buttons_{};
    QWidget* frontSet_ = nullptr;
    QWidget* sideSet_ = nullptr;
    TSkinImage* frontPicture_ = nullptr;
    TSkinImage* sidePicture_ = nullptr;
    TSkinPictureButton* frontViewButton_ = nullptr;
    TSkinPictureButton* sideViewButton_ = nullptr;
    PointerPanel* pointer_ = nullptr;
};

} // namespace zrv
