#include "config_app/pages/lighting/LightingPage.h"

namespace zrv {

LightingPage::LightingPage(EditingSession& session, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout3"), parent), session_(session) {}

std::vector<ProfilePart> LightingPage::Parts() const {
    return {ProfilePart::Lighting};
}

// The page has no controls yet; these fill in with them.
void LightingPage::RefreshFromProfile(ProfilePart) {}
void LightingPage::ApplySkin(TImageDataBase&) {}
void LightingPage::Retranslate() {}

} // namespace zrv
