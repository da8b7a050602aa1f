// The picture pack: the first paint's skin pictures already decoded, kept in a file beside
// the pictures of a skin folder. PNG decoding was the largest part of zrvcfg's start; a pack
// is mapped into memory instead and its pixels are drawn from the mapping.
//
// Each picture in the pack keeps the bytes of the file it was decoded from, and is used only
// while that file still holds exactly those bytes: a skin edited or replaced after the pack
// was written is decoded as before. A missing, damaged or foreign pack costs nothing but the
// decoding. The skin generator writes the pack of each skin folder it draws.
#pragma once

#include "config_app/skin/ImageDataBase.h"
#include "config_app/skin/SkinPictures.h"

#include <QString>

#include <span>
#include <vector>

namespace zrv {

// The pack's file name in a skin folder.
inline constexpr const char* PicturePackFileName = "first-paint.pictures";

struct PackedPictures {
    DecodedPictures decoded;            // for the base folder, as Decode gives them
    std::vector<SkinPictureFile> stale; // files the pack holds no picture of for their bytes
};

// The pictures of `files` below `basePath` that the pack at `packPath` holds for their
// files' current bytes; the other files that exist are `stale`. Needs no application object
// and no image plugin; any thread.
PackedPictures ReadPicturePack(const QString& packPath, const QString& basePath,
                               std::span<const SkinPictureFile> files);

// Decodes `files` below `basePath` and writes them with their files' bytes to `packPath`
// (replacing it whole). Pictures that are missing, unreadable or of a pixel format the pack
// does not keep are left out and decoded at each start. False, with the reason in `error`,
// when the pack could not be written.
bool WritePicturePack(const QString& packPath, const QString& basePath,
                      std::span<const SkinPictureFile> files, QString* error);

} // namespace zrv
