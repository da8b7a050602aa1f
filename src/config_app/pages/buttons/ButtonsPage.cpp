/*
 * Shows the mouse from the front and the side with one control per button entry, and carries a
 * click on a control through the assignment menu into the profile. OpenAssignmentMenu notes the
 * button's index in the selected-button slot shared with the window; the menu's answer comes back
 * through the handler set by ConnectMenu, and AssignMenuChoice reads the slot to know which entry
 * to change. Captions and tooltips are composed from the session's profile, so they are refreshed
 * after the profile is written. Pointer and report-rate settings are passed on to the
 * PointerPanel.
 */
#include "config_app/pages/buttons/ButtonsPage.h"

#include "config_app/pages/PageServices.h"
#include "config_app/pages/buttons/ButtonAssignment.h"
#include "config_app/pages/dpi_pointer/PointerPanel.h"
#include "config_app/session/EditingSession.h"
#include "config_app/skin/SkinFonts.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/widgets/AssignmentMenu.h"
#include "config_app/widgets/MenuEx.h"
#include "config_app/widgets/SkinButton.h"
#include "config_app/widgets/SkinImage.h"
#include "macros/TuiMacroSetClass.h"

#include <QEvent>
#include <memory>

namespace zrv {

namespace {

// The pictures are drawn at three quarters of their size so the pointer controls fit beside.
constexpr double PictureScale = 0.75;
constexpr int PictureLeft = 150;
constexpr int PictureTop = 40;
constexpr int ViewAreaWidth = 560;
constexpr int PageHeight = 410;
constexpr int ButtonWidth = skin::AssignButtonSize.width;
constexpr int ButtonHeight = skin::AssignButtonSize.height;

QString ButtonName(int index) {
    // The ninth button's form name is spelt "Btnset9".
    return index == 8 ? QStringLiteral("Btnset9") : QStringLiteral("BtnSet%1").arg(index + 1);
}

int Scaled(int value) {
    // Drops the fraction: 101 becomes 75, not 76.
    return static_cast<int>(value * PictureScale);
}

// Front buttons sit beside their callouts: left of the picture's middle on the left.
QRect FrontButtonGeometry(int index) {
    // Callouts are in the coordinates of the full-size picture, so they are scaled before the
    // picture's offset is added. The index must be 0 to 7.
    const skin::Point callout = skin::FrontCallouts[static_cast<size_t>(index)];
    const int x = PictureLeft + Scaled(callout.x);
    const int y = PictureTop + Scaled(callout.y) - ButtonHeight / 2;
    // Compares unscaled values on both sides; mixing in the scaled x would move the dividing line.
    const bool left = callout.x < skin::MouseFrontSize.width / 2;
    const int gap = Scaled(skin::CalloutRadius) + 4;
    return {left ? x - gap - ButtonWidth : x + gap, y, ButtonWidth, ButtonHeight};
}

// Side buttons: the top callouts' buttons in a row above the picture, the bottom ones
// below it, in the order of the callouts.
QRect SideButtonGeometry(int index) {
    // Indexes 8 to 10 form the top row and those from 11 on the bottom row, each with columns from
    // 0.
    const int i = index - 8;
    const bool top = i < 3;
    const int column = top ? i : i - 3;
    // The bottom row is shifted by half a column. With a width of 80 the top buttons start at 20,
    // 130 and 240, the bottom ones at 75 and 185.
    const int x = 20 + column * (ButtonWidth + 30) + (top ? 0 : (ButtonWidth + 30) / 2);
    const int y = top ? PictureTop : PictureTop + 300;
    return {x, y, ButtonWidth, ButtonHeight};
}

} // namespace

// The views have to exist before ShowMouseView, which sets the visibility of both sets and the
// state of both view buttons.
ButtonsPage::ButtonsPage(EditingSession& session, PageServices& services, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout1"), parent), session_(session), services_(services) {
    CreateViews();
    pointer_ = new PointerPanel(session_, services_, this);
    // The panel takes what the picture area leaves of 765 pixels: from x 564, 201 wide.
    pointer_->setGeometry(ViewAreaWidth + 4, 0, 765 - ViewAreaWidth - 4, PageHeight);
    ShowMouseView(0);
}

void ButtonsPage::CreateViews() {
    const QFont viewFont(QString::fromUtf8(skin_fonts::Title), 9, QFont::Bold);
    frontViewButton_ =
        new TSkinPictureButton(QStringLiteral("BTNFrontView"), QStringLiteral("FRONT"), this);
    sideViewButton_ =
        new TSkinPictureButton(QStringLiteral("BTNSIDEVIEW"), QStringLiteral("SIDE"), this);
    frontViewButton_->setGeometry(20, 2, 80, 24);
    sideViewButton_->setGeometry(106, 2, 80, 24);
    for (TSkinPictureButton* b : {frontViewButton_, sideViewButton_}) {
        b->setFont(viewFont);
        b->SetStaysPressed(true);
    }
    connect(frontViewButton_, &QAbstractButton::clicked, this, [this] { ShowMouseView(0); });
    connect(sideViewButton_, &QAbstractButton::clicked, this, [this] { ShowMouseView(1); });

    frontSet_ = new QWidget(this);
    frontSet_->setObjectName(QStringLiteral("LayoutButtonSetFront"));
    sideSet_ = new QWidget(this);
    sideSet_->setObjectName(QStringLiteral("LayoutButtonSetSide"));
    // Both sets cover the same area, so only one may be visible at a time; ShowMouseView sees to
    // that.
    for (QWidget* set : {frontSet_, sideSet_})
        set->setGeometry(0, 0, ViewAreaWidth, PageHeight);

    frontPicture_ = new TSkinImage(QStringLiteral("ImageMouseLayoutFront"), frontSet_);
    frontPicture_->setGeometry(PictureLeft, PictureTop, Scaled(skin::MouseFrontSize.width),
                               Scaled(skin::MouseFrontSize.height));
    sidePicture_ = new TSkinImage(QStringLiteral("ImageMouseLayoutSide"), sideSet_);
    // Multiplying before dividing matters in whole numbers: 9 / 10 on its own would be 0.
    sidePicture_->setGeometry(60, PictureTop + 40, skin::MouseSideSize.width * 9 / 10,
                              skin::MouseSideSize.height * 9 / 10 - 20);

    const QFont buttonFont(QString::fromUtf8(skin_fonts::Title), 9, QFont::Bold);
    // Loop index, array position, tag and profile entry are the same number. Controls without a
    // mouse button are created too and only hidden, so the caption code can address every index.
    for (int i = 0; i < ButtonCount; ++i) {
        QWidget* set = i < 8 ? frontSet_ : sideSet_;
        auto* button = new TSkinPictureButton(ButtonName(i), QStringLiteral("Default"), set);
        button->SetKind(skin::ButtonKind::Assign);
        button->SetBadgeNumber(i + 1);
        // Read back by eventFilter to find the entry under the pointer.
        button->setProperty("tag", i);
        button->setFont(buttonFont);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setGeometry(i < 8 ? FrontButtonGeometry(i) : SideButtonGeometry(i));
        button->setVisible(i < 13); // 14..18 have no mouse button on this model
        button->installEventFilter(this);
        connect(button, &QAbstractButton::clicked, this, [this, i] { OpenAssignmentMenu(i); });
        buttons_[static_cast<size_t>(i)] = button;
    }
}

std::vector<ProfilePart> ButtonsPage::Parts() const {
    return {ProfilePart::Buttons, ProfilePart::Pointer, ProfilePart::ReportRate};
}

void ButtonsPage::RefreshFromProfile(ProfilePart part) {
    if (part == ProfilePart::Buttons) {
        const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
        // The count comes from the profile; clamping keeps it within the controls that exist.
        const int count = std::clamp<int>(config.ButtonCount, 0, ButtonCount);
        for (int i = 0; i < count; ++i)
            SetButtonCaption(i, DisplayedMenuID(config.ButtonFuncInfo[i]));
        return;
    }
    pointer_->RefreshFromProfile(part);
}

void ButtonsPage::ApplySkin(TImageDataBase& store) {
    AssignImagePicture(store, *frontPicture_, skin_files::MouseFront);
    AssignImagePicture(store, *sidePicture_, skin_files::MouseSide);
    pointer_->ApplySkin(store);
}

void ButtonsPage::Retranslate() {
    // Rebuilds the macro menu as well, because its "MACRO #n" texts are translated when they are
    // composed.
    RefreshButtonCaptions();
}

void ButtonsPage::ConnectMenu() {
    // Without a menu no handler is set, so this has to be called once the services hold one.
    if (services_.assignmentMenu == nullptr)
        return;
    services_.assignmentMenu->OnItemsClick = [this](TuiMenuItemEx*, const QString&, uint32_t id,
                                                    void*, int) {
        AssignMenuChoice(static_cast<int>(id));
    };
}

// Also called from the buttons' clicked signals; setChecked does not emit clicked, so this does
// not call itself again.
void ButtonsPage::ShowMouseView(int view) {
    frontSet_->setVisible(view == 0);
    sideSet_->setVisible(view == 1);
    frontViewButton_->setChecked(view == 0);
    sideViewButton_->setChecked(view == 1);
}

void ButtonsPage::OpenAssignmentMenu(int index) {
    if (services_.assignmentMenu == nullptr)
        return;
    // Written before the menu opens, because the handler learns the button only from this slot.
    if (services_.selectedButton != nullptr)
        *services_.selectedButton = index;
    const TBUTTONFUNCINFO& entry = session_.Profile().ConfigInfo.ButtonFuncInfo[index];
    services_.assignmentMenu->ShowMainMenu(
        DisplayedMenuID(entry), buttons_[static_cast<size_t>(index)], TPopupPlacement::Mouse);
}

// Applies the menu's answer to the selected button. Does nothing when no button has been selected
// or there is no macro set.
void ButtonsPage::AssignMenuChoice(int menuId) {
    const int button = services_.selectedButton != nullptr ? *services_.selectedButton : -1;
    if (button < 0 || button >= ButtonCount || services_.macroSet == nullptr)
        return;
    // The dialogs run their own event loop: work on a copy, and keep it only when the
    // profile is still the one the choice was made for.
    const int profileIndex = session_.ProfileIndex();
    auto config = std::make_unique<TMOUSECONFIGINFO>(session_.Profile().ConfigInfo);
    // Stands in when the window gave no slot for the current macro; the assignment rules need a
    // variable to write to.
    int scratchMacro = 0;
    int& currentMacro = services_.currentMacro != nullptr ? *services_.currentMacro : scratchMacro;
    const AssignOutcome outcome = zrv::AssignMenuChoice(
        *config, button, menuId, *services_.macroSet, services_.dialogs, currentMacro);
    // The profile was switched while a dialog was open. The copy holds the former profile's
    // buttons and would overwrite those of the new one, so it is dropped; the settings are still
    // marked as changed.
    if (session_.ProfileIndex() != profileIndex) {
        session_.MarkSettingsChanged();
        return;
    }
    session_.Edit([&config](TMouseProfileInfo& profile) { profile.ConfigInfo = *config; });
    // An edited macro list can renumber or disable macros on other buttons, so every caption is
    // renewed; a plain assignment touches one.
    if (outcome == AssignOutcome::MacrosRebuilt)
        RefreshButtonCaptions();
    else if (outcome == AssignOutcome::Assigned)
        SetButtonCaption(button, menuId);
}

void ButtonsPage::SetButtonCaption(int index, int menuId) {
    if (index < 0 || index >= ButtonCount)
        return;
    // Reads the entry from the session, so an edit must be stored before its caption is set.
    const TBUTTONFUNCINFO& entry = session_.Profile().ConfigInfo.ButtonFuncInfo[index];
    buttons_[static_cast<size_t>(index)]->setText(
        QString::fromStdString(ButtonCaptionText(entry, menuId)));
}

void ButtonsPage::RebuildMacroMenu() {
    if (services_.assignmentMenu == nullptr || services_.macroSet == nullptr)
        return;
    TuiMenuItemEx* macroItem =
        services_.assignmentMenu->Items().FindItemByID(AssignmentMacroMenuID);
    if (macroItem == nullptr)
        return;
    TuiMenuItemsEx& level = macroItem->SubItems();
    // Emptied first, or each rebuild would append the macros again.
    level.Clear();
    // The manager comes first, then the macros in list order, the order of the menu IDs: 1101 for
    // the manager, 1102 + i for macro i, which the assignment rules turn back into a list
    // position.
    level.Add(QStringLiteral("MACRO MANAGER"));
    for (const std::string& text :
         MacroMenuTexts(services_.macroSet->CurrentMacroClass().MacroKeyInfoList()))
        level.Add(QString::fromStdString(text));
}

void ButtonsPage::ResolveButtonMacros() {
    if (services_.macroSet == nullptr)
        return;
    // Both edit marks are off, unlike the edit in AssignMenuChoice: this only binds entries to the
    // macro set again and is no choice of the user's.
    session_.Edit(
        [this](TMouseProfileInfo& profile) {
            zrv::ResolveButtonMacros(profile.ConfigInfo, *services_.macroSet);
        },
        EditMarks{false, false});
}

// Covers all controls, the hidden ones included, where RefreshFromProfile stops at the profile's
// button count.
void ButtonsPage::RefreshButtonCaptions() {
    RebuildMacroMenu();
    const TMOUSECONFIGINFO& config = session_.Profile().ConfigInfo;
    for (int i = 0; i < ButtonCount; ++i)
        SetButtonCaption(i, DisplayedMenuID(config.ButtonFuncInfo[i]));
}

bool ButtonsPage::eventFilter(QObject* watched, QEvent* event) {
    // The hint is composed each time the pointer enters, so it follows profile, macro and language
    // changes without a refresh of its own.
    if (event->type() == QEvent::Enter) {
        const QVariant tag = watched->property("tag");
        auto* button = qobject_cast<TSkinPictureButton*>(watched);
        if (button != nullptr && tag.isValid()) {
            const auto& entry = session_.Profile().ConfigInfo.ButtonFuncInfo[tag.toInt()];
            button->setToolTip(QString::fromStdString(ButtonHintText(entry)));
        }
    }
    // The event is passed on in every case; the filter only adds the tooltip.
    return ConfigPage::eventFilter(watched, event);
}

} // namespace zrv
