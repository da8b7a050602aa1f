/*
 * Runs the skin generator as a separate process and judges it by its exit code and the files it
 * leaves in a temporary folder. Tests that read output first require exit code 0, then open the
 * pictures, icons or pack they are about. Full runs are checked for picture sizes, for a pack that
 * matches its files and for repeatable output; runs with --icons are checked for the theme icon
 * sizes and for failure on an unusable folder.
 */
#include "QtTestApp.h"

#include "config_app/skin/PicturePack.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString Generator = QStringLiteral(ZRV_BIN_DIR "/zrv_skin_generator");

// `path` is relative to one language's folder, and its letter case matters on a case-sensitive
// file system. `size` is the exact size in pixels.
struct Expected {
    const char* path;
    QSize size;
};

// Every picture the windows ask for, by the names and folders they use.
const Expected ExpectedPictures[] = {
    {"background/cfgMainback.png", {801, 638}},
    {"background/dlg-back.png", {478, 292}},
    {"background/mouse-layout-front.png", {360, 420}},
    {"background/mouse-layout-Side.png", {420, 300}},
    {"background/mouse-layout-Color.png", {360, 420}},
    {"buttons/tabbutton-1.png", {120, 33}},
    {"buttons/tabbutton-2.png", {120, 33}},
    {"buttons/tabbutton-3.png", {120, 33}},
    {"buttons/ProfileButton-1.png", {96, 30}},
    {"buttons/ProfileButton-2.png", {96, 30}},
    {"buttons/ProfileButton-3.png", {96, 30}},
    {"buttons/ButtonAssign-1.png", {150, 26}},
    {"buttons/ButtonAssign-2.png", {150, 26}},
    {"buttons/ButtonAssign-3.png", {150, 26}},
    {"buttons/ok-1.png", {100, 30}},
    {"buttons/ok-2.png", {100, 30}},
    {"buttons/ok-3.png", {100, 30}},
    {"buttons/min-1.png", {24, 24}},
    {"buttons/min-2.png", {24, 24}},
    {"buttons/min-3.png", {24, 24}},
    {"buttons/Close-1.png", {24, 24}},
    {"buttons/Close-2.png", {24, 24}},
    {"buttons/Close-3.png", {24, 24}},
    {"buttons/Help-1.png", {24, 24}},
    {"buttons/Help-2.png", {24, 24}},
    {"buttons/Help-3.png", {24, 24}},
    {"controls/Indicator-bar-back.png", {260, 14}},
    {"controls/Indicator-bar-back-sm.png", {180, 14}},
    {"controls/dpi-indicator-x.png", {16, 240}},
    {"controls/dpi-indicator-y.png", {16, 240}},
};

// Maps each file below `folder` to the hash of its bytes. The folder's own path is cut from the
// key, leaving for example "/0409/buttons/ok-1.png", so runs into different folders can be
// compared. Comparing two maps checks both the set of files and their contents.
std::map<QString, QByteArray> HashesBelow(const QString& folder) {
    std::map<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        hashes[path.mid(folder.size())] =
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    return hashes;
}

// Returns the program's exit code, or -1 if it could not be started, crashed or took longer than a
// minute. A test that expects 1 therefore does not accept a generator that failed to run.
int RunGenerator(const QStringList& arguments) {
    QProcess process;
    process.start(Generator, arguments);
    if (!process.waitForFinished(60000)) {
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class SkinGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { zrvtest::EnsureApplication(); }
};

} // namespace

TEST_F(SkinGeneratorTest, DrawsEveryRequestedPictureForEachLanguage) {
    QTemporaryDir out;
    ASSERT_EQ(RunGenerator({out.path()}), 0);
    for (const char* language : {"0409", "0804", "0404"}) {
        for (const Expected& expected : ExpectedPictures) {
            const QString path =
                out.filePath(QLatin1String(language) + u'/' + QLatin1String(expected.path));
            const QImage image(path);
            // An unreadable picture ends the test, as its size would mean nothing; a wrong size is
            // only recorded, so one run reports all the mismatches.
            ASSERT_FALSE(image.isNull()) << qPrintable(path);
            EXPECT_EQ(image.size(), expected.size) << qPrintable(path);
        }
        // An icon file holds several images, so it is opened with a reader that can count them
        // instead of being loaded as one picture.
        QImageReader icon(out.filePath(QLatin1String(language) + "/icons/logo.ico"));
        EXPECT_TRUE(icon.canRead()) << language;
        EXPECT_GE(icon.imageCount(), 4) << language;
    }
}

TEST_F(SkinGeneratorTest, PacksTheFirstPaintPicturesOfEachLanguage) {
    QTemporaryDir out;
    ASSERT_EQ(RunGenerator({out.path()}), 0);
    const std::vector<zrv::SkinPictureFile> firstPaint = zrv::FirstPaintPictures();
    for (const char* language : {"0409", "0804", "0404"}) {
        const QString folder = out.filePath(QLatin1String(language));
        const zrv::PackedPictures packed = zrv::ReadPicturePack(
            folder + u'/' + QLatin1String(zrv::PicturePackFileName), folder, firstPaint);
        // Stale pictures are those whose file exists but cannot be served from the pack. A listed
        // picture without a file is neither stale nor served, so it shows up only as the one
        // missing from the count below.
        EXPECT_TRUE(packed.stale.empty()) << language;
        // Every first-paint picture the skin has is served, as its file decodes. The mouse
        // test picture is not drawn: the pointer panel paints its own when a skin has none.
        EXPECT_EQ(packed.decoded.pictures.size(), firstPaint.size() - 1) << language;
        // The comparison would pass trivially on an empty pack; the count above rules that out.
        for (const zrv::TuiImageData& picture : packed.decoded.pictures)
            EXPECT_EQ(picture.Image, QImage(picture.ImagePath)) << qPrintable(picture.ImagePath);
    }
}

TEST_F(SkinGeneratorTest, SameInputGivesTheSameFiles) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_EQ(RunGenerator({first.path()}), 0);
    ASSERT_EQ(RunGenerator({second.path()}), 0);
    const auto a = HashesBelow(first.path());
    // The 30 expected pictures in three language folders make 90, and each folder also holds an
    // icon and a pack. Without this bound, two runs that wrote nothing would compare as equal.
    EXPECT_GT(a.size(), 90u);
    EXPECT_EQ(a, HashesBelow(second.path()));
}

TEST_F(SkinGeneratorTest, MissingFolderArgumentIsAnError) {
    EXPECT_EQ(RunGenerator({}), 1);
}

TEST_F(SkinGeneratorTest, DrawsTheThemeIconAtEachSize) {
    QTemporaryDir out;
    ASSERT_EQ(RunGenerator({QStringLiteral("--icons"), out.path(), QStringLiteral("app.id")}), 0);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 marks take the same number, so size 48 gives 48x48/apps/app.id.png. The ID
        // passed to the generator is the file's base name, and its dot must not be taken for an
        // extension.
        const QString path = out.filePath(QStringLiteral("%1x%1/apps/app.id.png").arg(size));
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << qPrintable(path);
        EXPECT_EQ(image.size(), QSize(size, size)) << qPrintable(path);
        EXPECT_TRUE(image.hasAlphaChannel()) << qPrintable(path);
        // The corners stay clear around the rounded square.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << qPrintable(path);
    }
}

TEST_F(SkinGeneratorTest, ThemeIconsIntoAFolderThatCannotBeMadeFail) {
    QTemporaryDir out;
    // A plain file stands where the folder should be. No folder can be made at or below it,
    // whatever rights the test runs with, so the failure does not depend on permissions.
    QFile blocker(out.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunGenerator({QStringLiteral("--icons"), blocker.fileName(), QStringLiteral("x")}),
              1);
}
