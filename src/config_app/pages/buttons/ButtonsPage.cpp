#include "config_app/pages/buttons/ButtonsPage.h"

namespace zrv {

ButtonsPage::ButtonsPage(EditingSession& session, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout1"), parent), session_(session) {}

std::vector<ProfilePart> ButtonsPage::Parts() const {
    return {ProfilePart::Buttons};
}

// The page has no controls yet; these fill in with them.
void ButtonsPage::RefreshFromProfile(ProfilePart) {}
void ButtonsPage::ApplySkin(TImageDataBase&) {}
void ButtonsPage::Retranslate() {}
void ButtonsPage::RebuildMacroMenu() {}
void ButtonsPage::ResolveButtonMacros() {}

} // namespace zrv
