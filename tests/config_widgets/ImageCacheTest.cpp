#include "QtTestApp.h"

#include "config_app/skin/ImageDataBase.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrv;

namespace {

QImage Filled(QColor colour, int width = 8, int height = 6) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        zrvtest::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
    }
    // Writes a picture below the temporary folder and answers its path.
    QString Put(const QString& relative, const QImage& image) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString Folder(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ImageCacheTest, BasePathEndsWithExactlyOneSeparator) {
    TImageDataBase store;
    store.SetImageBasePath(QStringLiteral("/opt/zrv/images/0409"));
    EXPECT_EQ(store.ImageDBPath(), QStringLiteral("/opt/zrv/images/0409/"));
    store.SetImageBasePath(QStringLiteral("/opt/zrv/images/0804/"));
    EXPECT_EQ(store.ImageDBPath(), QStringLiteral("/opt/zrv/images/0804/"));
}

TEST_F(ImageCacheTest, EmptyNameGivesAnEmptyPicture) {
    Put(QStringLiteral("0409/EMPTY"), Filled(Qt::red));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage target = Filled(Qt::blue);
    EXPECT_TRUE(store.AssignIMAGE(target, QStringLiteral("EMPTY")));
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(store.CachedCount(), 0);
}

TEST_F(ImageCacheTest, NameServedFromTheCacheWhateverTheSubFolder) {
    const QString file = Put(QStringLiteral("0409/buttons/ok-1.png"), Filled(Qt::red));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage first;
    ASSERT_TRUE(store.AssignIMAGE(first, QStringLiteral("ok-1.png"), QStringLiteral("buttons")));
    ASSERT_TRUE(QFile::remove(file));

    QImage second;
    ASSERT_TRUE(store.AssignIMAGE(second, QStringLiteral("ok-1.png"), QStringLiteral("Buttons")));
    EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(store.CachedCount(), 1);
}

TEST_F(ImageCacheTest, CacheComparesNamesWithCase) {
    Put(QStringLiteral("0409/buttons/ok-1.png"), Filled(Qt::red));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage picture;
    store.AssignIMAGE(picture, QStringLiteral("ok-1.png"), QStringLiteral("buttons"));
    store.AssignIMAGE(picture, QStringLiteral("OK-1.png"), QStringLiteral("buttons"));
    EXPECT_EQ(store.CachedCount(), 2);
}

TEST_F(ImageCacheTest, FolderNamesOfTheSkinAreMatchedWithoutCase) {
    Put(QStringLiteral("0409/buttons/ProfileButton-1.png"), Filled(Qt::green));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage picture;
    ASSERT_TRUE(store.AssignIMAGE(picture, QStringLiteral("ProfileButton-1.png"),
                                  QStringLiteral("Buttons")));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(ImageCacheTest, NewBasePathLoadsTheNameAgainFromTheNewFolder) {
    Put(QStringLiteral("0409/background/dlg-back.png"), Filled(Qt::red));
    Put(QStringLiteral("0804/background/dlg-back.png"), Filled(Qt::blue));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage picture;
    store.AssignIMAGE(picture, QStringLiteral("dlg-back.png"), QStringLiteral("background"));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red));

    store.SetImageBasePath(Folder(QStringLiteral("0804")));
    EXPECT_EQ(store.CachedCount(), 0);
    store.AssignIMAGE(picture, QStringLiteral("dlg-back.png"), QStringLiteral("background"));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ImageCacheTest, MissingOrEmptyFilesLeaveTheTargetAndAreTriedAgain) {
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage target = Filled(Qt::yellow);
    EXPECT_FALSE(store.AssignIMAGE(target, QStringLiteral("nothing.png"), QStringLiteral("x")));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::yellow));

    const QString emptyFile = dir.filePath(QStringLiteral("0409/controls/bar.png"));
    QDir().mkpath(QFileInfo(emptyFile).absolutePath());
    QFile(emptyFile).open(QIODevice::WriteOnly);
    EXPECT_FALSE(store.AssignIMAGE(target, QStringLiteral("bar.png"), QStringLiteral("controls")));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(store.CachedCount(), 0);

    Put(QStringLiteral("0409/controls/bar.png"), Filled(Qt::cyan));
    EXPECT_TRUE(store.AssignIMAGE(target, QStringLiteral("bar.png"), QStringLiteral("controls")));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::cyan));
}

TEST_F(ImageCacheTest, ExplicitPathReplacesBaseAndSubFolder) {
    Put(QStringLiteral("elsewhere/logo.png"), Filled(Qt::magenta));
    TImageDataBase store(Folder(QStringLiteral("0409")));
    QImage picture;
    ASSERT_TRUE(store.AssignIMAGE(picture, QStringLiteral("logo.png"), QStringLiteral("icons"),
                                  Folder(QStringLiteral("elsewhere")) + u'/'));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::magenta));
}

TEST_F(ImageCacheTest, LanguageFolderFallsBackTo0409) {
    QDir().mkpath(Folder(QStringLiteral("images/0409")));
    QDir().mkpath(Folder(QStringLiteral("images/0804")));
    const QString program = dir.path();
    EXPECT_EQ(SkinFolderForLanguage(program, QStringLiteral("0804")),
              Folder(QStringLiteral("images/0804")));
    EXPECT_EQ(SkinFolderForLanguage(program, QStringLiteral("0404")),
              Folder(QStringLiteral("images/0409")));

    InitImageDataBase(program);
    EXPECT_EQ(ImageDataBase().ImageDBPath(), Folder(QStringLiteral("images/0409/")));
}

TEST_F(ImageCacheTest, DecodedPicturesServeOnlyAStoreOfTheirFolder) {
    Put(QStringLiteral("0409/background/back.png"), Filled(Qt::red));
    const QString button = Put(QStringLiteral("0409/Buttons/ok-1.png"), Filled(Qt::green));
    const SkinPictureFile files[] = {
        {"back.png", "background"}, {"ok-1.png", "buttons"}, {"missing.png", "background"}};
    DecodedPictures decoded = TImageDataBase::Decode(Folder(QStringLiteral("0409")), files);
    ASSERT_EQ(decoded.pictures.size(), 2u); // the missing file is left out

    TImageDataBase other(Folder(QStringLiteral("0804")));
    EXPECT_FALSE(other.Adopt(decoded));
    EXPECT_EQ(other.CachedCount(), 0);

    TImageDataBase store(Folder(QStringLiteral("0409")));
    ASSERT_TRUE(store.Adopt(std::move(decoded)));
    ASSERT_TRUE(QFile::remove(button)); // served without the disk from now on
    QImage picture;
    ASSERT_TRUE(store.AssignIMAGE(picture, QStringLiteral("ok-1.png"), QStringLiteral("Buttons")));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(store.AssignIMAGE(picture, QStringLiteral("missing.png")));
}
