/*
 * Loads skin pictures from disk once and answers later requests for the same name from memory.
 * AssignIMAGE looks in the cache, then resolves a path and loads the file, adding it to the cache
 * on success. Decode does the same loading into a separate batch without touching a store, and
 * Adopt later merges that batch if the store still has the same base folder. The remaining
 * functions pick the base folder and create the shared store.
 */
#include "config_app/skin/ImageDataBase.h"

#include "common/DebugLog.h"
#include "common/ProgramFolder.h"
#include "config_app/skin/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace zrv {

namespace {
constexpr QChar Separator = u'/';
constexpr const char* DefaultLanguageFolder = "0409";

// The picture of a file, or a null image (and a line in the debug log) when the file is
// missing, empty or unreadable.
QImage LoadPictureFile(const QString& path) {
    // A folder of that name also fails this test, so both failure cases end in a null image.
    if (!QFileInfo(path).isFile()) {
        DebugLog("skin picture not found: %s", qUtf8Printable(path));
        return {};
    }
    QImage loaded(path);
    if (loaded.width() <= 0 || loaded.height() <= 0) {
        DebugLog("skin picture empty or unreadable: %s", qUtf8Printable(path));
        return {};
    }
    return loaded;
}

} // namespace

void TImageDataBase::SetImageBasePath(const QString& path) {
    FBasePath = WithTrailingSeparator(path);
    // Pictures and folder listings belong to the old folder, so both go together. Setting the same
    // folder again therefore also forces a fresh read.
    IMGDB.clear();
    paths_ = {};
}

// The name alone is the key, compared with case; the folder arguments of AssignIMAGE play no part.
// The pointer is good only until IMGDB grows or is cleared.
const TuiImageData* TImageDataBase::FindCached(const QString& imageName) const {
    for (const TuiImageData& entry : IMGDB) {
        if (entry.ImageName == imageName) {
            return &entry;
        }
    }
    return nullptr;
}

QString TImageDataBase::PathOf(const QString& basePath, const QString& imageName,
                               const QString& imageSubPath, const QString& imagePath,
                               CaseInsensitivePaths& paths) {
    // Joined as it stands: "/a/b" with "x.png" gives "/a/bx.png", so the path must bring its own
    // separator.
    if (!imagePath.isEmpty()) {
        return imagePath + imageName;
    }
    // Skins are written for a file system that ignores case ("Buttons" and "buttons" name
    // one folder); the part below the base folder is matched the same way here.
    const QString relative =
        imageSubPath.isEmpty() ? imageName : imageSubPath + Separator + imageName;
    return paths.Resolve(basePath, relative);
}

bool TImageDataBase::AssignIMAGE(QImage& target, const QString& imageName,
                                 const QString& imageSubPath, const QString& imagePath) {
    if (imageName == QLatin1String(EmptyImageName)) {
        target = QImage();
        return true;
    }
    if (const TuiImageData* cached = FindCached(imageName)) {
        target = cached->Image;
        return true;
    }
    if (FBasePath.isEmpty() && imagePath.isEmpty()) {
        return false; // no skin folder chosen yet
    }
    const QString path = PathOf(FBasePath, imageName, imageSubPath, imagePath, paths_);
    QImage loaded = LoadPictureFile(path);
    // A failure is not cached, so the next request for this name tries the disk again.
    if (loaded.isNull()) {
        return false;
    }
    IMGDB.push_back({imageName, path, loaded});
    target = loaded;
    return true;
}

DecodedPictures TImageDataBase::Decode(const QString& basePath,
                                       std::span<const SkinPictureFile> files) {
    DecodedPictures decoded{WithTrailingSeparator(basePath), {}};
    if (decoded.basePath.isEmpty()) {
        return decoded;
    }
    // A resolver of its own instead of paths_ is what keeps this function independent of the
    // store.
    CaseInsensitivePaths paths;
    for (const SkinPictureFile& file : files) {
        const QString path = PicturePath(decoded.basePath, file, paths);
        QImage loaded = LoadPictureFile(path);
        if (!loaded.isNull()) {
            decoded.pictures.push_back({QString::fromUtf8(file.name), path, std::move(loaded)});
        }
    }
    return decoded;
}

bool TImageDataBase::Adopt(DecodedPictures decoded) {
    // Both sides went through WithTrailingSeparator, so "/skin" and "/skin/" agree. The test
    // catches a base folder changed since the decoding.
    if (decoded.basePath != FBasePath) {
        return false;
    }
    for (TuiImageData& picture : decoded.pictures) {
        // Entries just added are seen too, so the first of two equal names in the batch wins.
        if (FindCached(picture.ImageName) == nullptr) {
            IMGDB.push_back(std::move(picture));
        }
    }
    return true;
}

QString WithTrailingSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(Separator)) {
        folder += Separator;
    }
    return folder;
}

QString PicturePath(const QString& basePath, const SkinPictureFile& file,
                    CaseInsensitivePaths& paths) {
    return TImageDataBase::PathOf(basePath, QString::fromUtf8(file.name),
                                  QString::fromUtf8(file.folder), QString(), paths);
}

TImageDataBase& ImageDataBase() {
    static TImageDataBase store;
    return store;
}

void InitImageDataBase(const QString& programFolder) {
    ImageDataBase().SetImageBasePath(
        QDir(programFolder)
            .filePath(QStringLiteral("images/") + QLatin1String(DefaultLanguageFolder)));
}

void InitImageDataBase() {
    InitImageDataBase(QString::fromStdString(ProgramFolder().string()));
}

QString SkinFolderForLanguage(const QString& programFolder, const QString& languageShortId) {
    const QDir images(QDir(programFolder).filePath(QStringLiteral("images")));
    // The fallback folder is answered without checking that it exists.
    if (!languageShortId.isEmpty() && images.exists(languageShortId)) {
        return images.filePath(languageShortId);
    }
    return images.filePath(QLatin1String(DefaultLanguageFolder));
}

} // namespace zrv
