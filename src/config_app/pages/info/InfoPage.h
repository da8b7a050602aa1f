// The information page: what the mouse is, the versions, where the manual and the project
// live, and whom to contact.
#pragma once

#include "config_app/pages/ConfigPage.h"

class QLabel;

namespace zrv {

class TSkinPictureButton;

inline constexpr const char* ProductName = "ZRV Gaming Mouse";
inline constexpr const char* ProductModel = "ZRV-M1";
inline constexpr const char* MakerWebAddress = "https://github.com/zrv-mouse/zrv";

// The page ("LayoutInfo") with its four framed groups. Its labels are key texts that the
// language component translates; it shows nothing of the profile.
class InfoPage : public ConfigPage {
    Q_OBJECT
public:
    explicit InfoPage(QWidget* parent);

    std::vector<ProfilePart> Parts() const override { return {}; }
    void RefreshFromProfile(ProfilePart) override {}
    void ApplySkin(TImageDataBase&) override {}
    void Retranslate() override {}

    QLabel* lblwebsite = nullptr; // holds the maker's web address
    TSkinPictureButton* BSBTNOPENMANUAL = nullptr;
    TSkinPictureButton* BSBTNOPENWEBSITE = nullptr;

signals:
    // The manual's OPEN button was clicked.
    void ManualAsked();
    // The web address or its OPEN button was clicked.
    void WebsiteAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zrv
