#include "config_app/pages/dpi_pointer/DpiPointerPage.h"

namespace zrv {

DpiPointerPage::DpiPointerPage(EditingSession& session, QWidget* parent)
    : ConfigPage(QStringLiteral("Layout2"), parent), session_(session) {}

std::vector<ProfilePart> DpiPointerPage::Parts() const {
    return {ProfilePart::Dpi, ProfilePart::Pointer, ProfilePart::ReportRate};
}

// The page has no controls yet; these fill in with them.
void DpiPointerPage::RefreshFromProfile(ProfilePart) {}
void DpiPointerPage::ApplySkin(TImageDataBase&) {}
void DpiPointerPage::Retranslate() {}

} // namespace zrv
