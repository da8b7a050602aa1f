// The information page: what the mouse is, the versions, where the manual and the project
// live, and whom to contact.
#pragma once

class QLabel;
class QWidget;

namespace zrv {

class TSkinPictureButton;

inline constexpr const char* ProductName = "ZRV Gaming Mouse";
inline constexpr const char* ProductModel = "ZRV-M1";
inline constexpr const char* MakerWebAddress = "https://github.com/zrv-mouse/zrv";

struct InfoPageControls {
    QLabel* lblwebsite = nullptr;
    TSkinPictureButton* BSBTNOPENMANUAL = nullptr;
    TSkinPictureButton* BSBTNOPENWEBSITE = nullptr;
};

// Fills `page` with the four framed groups.
InfoPageControls BuildInfoPage(QWidget& page);

} // namespace zrv
