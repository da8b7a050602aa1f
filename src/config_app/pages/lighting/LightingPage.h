// The LIGHT page ("Layout3"): colour, brightness, breathing speed and light mode. Its
// controls come with the lighting work; until then the container is empty and there is
// nothing to show.
#pragma once

#include "config_app/pages/ConfigPage.h"

namespace zrv {

class EditingSession;

class LightingPage : public ConfigPage {
    Q_OBJECT
public:
    LightingPage(EditingSession& session, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

private:
    [[maybe_unused]] EditingSession& session_; // for the controls the page gets
};

} // namespace zrv
