// TImageDataBase: the skin picture store. Pictures are PNG files below a base folder (one
// folder per language); every picture loaded is kept under the exact name it was asked for,
// so later requests for that name never touch the disk until the base folder changes.
#pragma once

#include "config_app/skin/PathCase.h"
#include "config_app/skin/SkinPictures.h"

#include <QImage>
#include <QString>
#include <span>
#include <vector>

namespace zrv {

struct TuiImageData {
    QString ImageName; // the file name as requested
    QString ImagePath; // the full path it was loaded from
    QImage Image;
};

// Pictures decoded outside a store, for the base folder they were found below.
struct DecodedPictures {
    QString basePath; // with its trailing separator, as a store keeps it
    std::vector<TuiImageData> pictures;
};

class TImageDataBase {
public:
    // The name that asks for an empty picture instead of a file.
    static constexpr const char* EmptyImageName = "EMPTY";

    TImageDataBase() = default;
    explicit TImageDataBase(const QString& basePath) { SetImageBasePath(basePath); }

    // Stores the folder with a trailing separator and empties the cache.
    void SetImageBasePath(const QString& path);
    const QString& ImageDBPath() const { return FBasePath; }

    // Puts the named picture into `target`. "EMPTY" gives an empty picture. A missing,
    // empty or unreadable file leaves `target` as it was; the answer says whether `target`
    // was set.
    bool AssignIMAGE(QImage& target, const QString& imageName, const QString& imageSubPath = {},
                     const QString& imagePath = {});

    int CachedCount() const { return static_cast<int>(IMGDB.size()); }

    // Decodes the named pictures below `basePath` the way AssignIMAGE loads them (files
    // that are missing or unreadable are left out). Touches no store, so it may run on any
    // thread: zrvcfg decodes the window's pictures while its main thread builds the window.
    static DecodedPictures Decode(const QString& basePath, std::span<const SkinPictureFile> files);
    // Keeps the decoded pictures as if AssignIMAGE had loaded them, when they were decoded
    // for this store's base folder (names already kept stay as they are); false, and
    // nothing kept, for another folder.
    bool Adopt(DecodedPictures decoded);

    // The file a picture name stands for: `imagePath` + name when a path is given, else the
    // name in `imageSubPath` below `basePath`, matched without regard to case by `paths`.
    static QString PathOf(const QString& basePath, const QString& imageName,
                          const QString& imageSubPath, const QString& imagePath,
                          CaseInsensitivePaths& paths);

private:
    const TuiImageData* FindCached(const QString& imageName) const;

    QString FBasePath;
    std::vector<TuiImageData> IMGDB;
    CaseInsensitivePaths paths_; // the base folder's listings, emptied with the cache
};

// `folder` as a store keeps its base folder: with a trailing separator (none when empty).
QString WithTrailingSeparator(QString folder);

// Where a skin picture of `file` is below `basePath` (a folder with its trailing separator),
// found the way the store finds it (`paths` keeps the folders it lists for the next call).
QString PicturePath(const QString& basePath, const SkinPictureFile& file,
                    CaseInsensitivePaths& paths);

// The program's one picture store. Created on first use; the program start points it at
// the program folder's "images/0409" before any window is built.
TImageDataBase& ImageDataBase();
void InitImageDataBase(const QString& programFolder);
// The same for the program folder of the running program.
void InitImageDataBase();

// The skin folder of a language below the program folder: "images/<shortId>" when it
// exists, else "images/0409".
QString SkinFolderForLanguage(const QString& programFolder, const QString& languageShortId);

} // namespace zrv
