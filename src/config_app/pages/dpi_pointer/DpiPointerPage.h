// The DPI page ("Layout2"): the five sensitivity levels and the current level; it also shows
// the pointer, wheel, double-click and polling settings. Its controls come with the
// sensitivity and pointer work; until then the container is empty and there is nothing to
// show.
#pragma once

#include "config_app/pages/ConfigPage.h"

namespace zrv {

class EditingSession;

class DpiPointerPage : public ConfigPage {
    Q_OBJECT
public:
    DpiPointerPage(EditingSession& session, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

private:
    [[maybe_unused]] EditingSession& session_; // for the controls the page gets
};

} // namespace zrv
