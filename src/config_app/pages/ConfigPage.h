// A page of the main window: the container behind one tab. The window owns its pages and
// goes through them to show the profile (each refresh command of its command registry runs
// one page's refresh), to put on the skin's pictures and to retranslate the texts a page
// builds in code (the language component translates the others).
#pragma once

#include "config_app/session/ProfilePart.h"

#include <QWidget>

#include <vector>

namespace zrv {

class TImageDataBase;

class ConfigPage : public QWidget {
    Q_OBJECT
public:
    // `objectName` is the container's form name ("Layout1", ...).
    ConfigPage(const QString& objectName, QWidget* parent);

    // The parts of the current profile this page shows; each part belongs to one page.
    virtual std::vector<ProfilePart> Parts() const = 0;
    // Shows `part` (one of Parts()) of the current profile.
    virtual void RefreshFromProfile(ProfilePart part) = 0;
    // Gives the page's controls their pictures; a picture that is not found leaves the
    // control's built-in look.
    virtual void ApplySkin(TImageDataBase& store) = 0;
    // After a language switch: the texts the page composes itself.
    virtual void Retranslate() = 0;
};

} // namespace zrv
