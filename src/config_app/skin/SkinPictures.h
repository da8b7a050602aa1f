// The skin's picture files shown by the main window and its pages, named once: the window
// and the pages assign them by these names, and zrvcfg's start decodes those of the first
// paint ahead of the window on a second thread. A name of a language's skin folder, with the
// sub-folder it sits in (empty for the folder itself).
#pragma once

#include <vector>

namespace zrv {

struct SkinPictureFile {
    const char* name;
    const char* folder;
};

// A skinned button's three states.
struct SkinButtonFiles {
    const char* normal;
    const char* hot;
    const char* pressed;
    const char* folder;
};

namespace skin_files {

inline constexpr SkinPictureFile MainBackground{"cfgMainback.png", "background"};
inline constexpr SkinPictureFile MouseFront{"mouse-layout-front.png", "background"};
inline constexpr SkinPictureFile MouseSide{"mouse-layout-Side.png", "background"};
inline constexpr SkinPictureFile MouseLighting{"mouse-layout-Color.png", "background"};
inline constexpr SkinPictureFile MouseTest{"mouse-test.png", ""};

inline constexpr SkinButtonFiles Tab{"tabbutton-1.png", "tabbutton-2.png", "tabbutton-3.png",
                                     "buttons"};
inline constexpr SkinButtonFiles Profile{"ProfileButton-1.png", "ProfileButton-2.png",
                                         "ProfileButton-3.png", "Buttons"};
inline constexpr SkinButtonFiles Command{"ok-1.png", "ok-2.png", "ok-2.png", "Buttons"};
inline constexpr SkinButtonFiles Minimise{"min-1.png", "min-3.png", "min-2.png", "Buttons"};
inline constexpr SkinButtonFiles Close{"Close-1.png", "Close-3.png", "Close-2.png", "Buttons"};
inline constexpr SkinButtonFiles Help{"Help-1.png", "Help-3.png", "Help-2.png", "Buttons"};

} // namespace skin_files

// The pictures of the main window's first paint, each name once: the window's own and those
// of the page it opens on (the buttons page). The other pages take theirs after the paint.
std::vector<SkinPictureFile> FirstPaintPictures();

} // namespace zrv
