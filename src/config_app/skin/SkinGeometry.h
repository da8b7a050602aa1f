// Sizes of the skin pictures and where the numbered callouts sit on the mouse pictures, so
// that the windows can place the assignment buttons beside the numbers they belong to.
// Coordinates are in picture pixels, origin at the top left.
#pragma once

#include <array>

namespace zrv::skin {

struct Size {
    int width;
    int height;
};
struct Point {
    int x;
    int y;
};

constexpr Size MainBackgroundSize{801, 638};
constexpr int MainHeaderHeight = 56; // title band with the window buttons
constexpr int MainFooterTop = 566;   // band of the bottom button row
constexpr Size DialogBackgroundSize{478, 292};
constexpr int DialogHeaderHeight = 44;

constexpr Size TabButtonSize{120, 33};
constexpr Size ProfileButtonSize{96, 30};
constexpr Size AssignButtonSize{150, 26};
constexpr Size OkButtonSize{100, 30};
constexpr Size WindowButtonSize{24, 24};
constexpr Size IndicatorBarSize{260, 14};
constexpr Size IndicatorBarSmallSize{180, 14};
constexpr Size DpiIndicatorSize{16, 240};

constexpr Size MouseFrontSize{360, 420};
constexpr Size MouseSideSize{420, 300};
constexpr Size MouseColorSize{360, 420};
constexpr int CalloutRadius = 11;

// Callout centre of button index i (0..7) on the top view; number shown is i + 1.
constexpr std::array<Point, 8> FrontCallouts{{
    {44, 70},   // 1 left button
    {316, 70},  // 2 right button
    {316, 20},  // 3 wheel button
    {44, 150},  // 4
    {316, 150}, // 5
    {44, 210},  // 6
    {316, 210}, // 7
    {316, 280}, // 8
}};
// Where each callout's leader line ends on the mouse (the button itself).
constexpr std::array<Point, 8> FrontButtonSpots{{
    {145, 105}, // left button
    {215, 105}, // right button
    {180, 88},  // wheel
    {180, 150}, // DPI up
    {180, 175}, // DPI down
    {122, 200}, // left edge button
    {238, 200}, // right edge button
    {180, 318}, // profile button on the palm
}};

// Callout centre of button index 8 + i (i = 0..4) on the side view; number shown is 9 + i.
constexpr std::array<Point, 5> SideCallouts{{
    {120, 30},
    {200, 30},
    {280, 30},
    {120, 270},
    {200, 270},
}};
constexpr std::array<Point, 5> SideButtonSpots{{
    {150, 130}, // forward
    {205, 130}, // backward
    {255, 118}, // sniper
    {150, 175}, // thumb rest front
    {205, 178}, // thumb rest back
}};

} // namespace zrv::skin
