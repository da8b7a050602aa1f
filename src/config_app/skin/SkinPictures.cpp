/*
 * Gathers the background, the button faces in their three states and the page pictures into one
 * list, then drops repeated names while keeping the order of first appearance.
 */
#include "config_app/skin/SkinPictures.h"

#include <algorithm>
#include <cstring>

namespace zrv {

std::vector<SkinPictureFile> FirstPaintPictures() {
    using namespace skin_files;
    std::vector<SkinPictureFile> pictures{MainBackground};
    for (const SkinButtonFiles& button : {Tab, Profile, Command, Minimise, Close, Help})
        for (const char* name : {button.normal, button.hot, button.pressed})
            pictures.push_back({name, button.folder});
    for (const SkinPictureFile& page : {MouseFront, MouseSide, MouseTest})
        pictures.push_back(page);
    // A state may reuse another's file ("ok-2.png" is hot and pressed): decoded once.
    std::vector<SkinPictureFile> once;
    for (const SkinPictureFile& picture : pictures) {
        // Only the names are compared, by content because equal literals need not share an
        // address; an equal name in another folder would be dropped too.
        const bool seen = std::any_of(once.begin(), once.end(), [&](const SkinPictureFile& kept) {
            return std::strcmp(kept.name, picture.name) == 0;
        });
        if (!seen)
            once.push_back(picture);
    }
    return once;
}

} // namespace zrv
