// The GENERAL page ("Layout1"): the mouse picture with its assignment buttons and the
// assignment menu's macros. Its controls come with the button-assignment work; until then
// the container is empty and there is nothing to show.
#pragma once

#include "config_app/pages/ConfigPage.h"

namespace zrv {

class EditingSession;

class ButtonsPage : public ConfigPage {
    Q_OBJECT
public:
    ButtonsPage(EditingSession& session, QWidget* parent);

    std::vector<ProfilePart> Parts() const override;
    void RefreshFromProfile(ProfilePart part) override;
    void ApplySkin(TImageDataBase& store) override;
    void Retranslate() override;

    // The macro entries of the assignment menu, from the macro set.
    void RebuildMacroMenu();
    // The macro buttons of the current profile matched with the macro set's macros.
    void ResolveButtonMacros();

private:
    [[maybe_unused]] EditingSession& session_; // for the controls the page gets
};

} // namespace zrv
