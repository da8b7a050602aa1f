// The pack of decoded skin pictures: what it serves, when it stands aside, and that a damaged
// pack is never drawn from.
#include "QtTestApp.h"

#include "config_app/skin/PicturePack.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

using namespace zrv;

namespace {

const SkinPictureFile Back{"back.png", "background"};
const SkinPictureFile Button{"ok-1.png", "buttons"};
const SkinPictureFile Opaque{"plain.png", ""};
const SkinPictureFile Grey{"grey.png", "background"}; // decodes to a format the pack skips
const SkinPictureFile Absent{"absent.png", "background"};
const SkinPictureFile Files[] = {Back, Button, Opaque, Grey, Absent};

// Where the skin reads `file` below `base`, looked up afresh: the tests add folders.
QString FileOf(const QString& base, const SkinPictureFile& file) {
    CaseInsensitivePaths paths;
    return PicturePath(base, file, paths);
}

QImage Gradient(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 5, (x + y) & 0xFF, alpha ? (x * 3) & 0xFF : 255));
    return image;
}

QStringList Names(const std::vector<SkinPictureFile>& files) {
    QStringList names;
    for (const SkinPictureFile& file : files)
        names << QString::fromUtf8(file.name);
    return names;
}

const QImage* Find(const PackedPictures& packed, const char* name) {
    for (const TuiImageData& picture : packed.decoded.pictures)
        if (picture.ImageName == QLatin1String(name))
            return &picture.Image;
    return nullptr;
}

class PicturePackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zrvtest::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        Put(Back, Gradient(61, 40, true));
        Put(Button, Gradient(20, 9, true));
        Put(Opaque, Gradient(13, 17, false));
        QImage grey(9, 9, QImage::Format_Grayscale8);
        grey.fill(90);
        Put(Grey, grey);
    }
    void Put(const SkinPictureFile& file, const QImage& image) {
        const QString path = FileOf(Base(), file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path, "PNG"));
    }
    QString Base() const { return dir.path() + u'/'; }
    QString Pack() const { return dir.filePath(QLatin1String(PicturePackFileName)); }
    void WritePack() {
        QString error;
        ASSERT_TRUE(WritePicturePack(Pack(), Base(), Files, &error)) << qPrintable(error);
    }
    PackedPictures Read() const { return ReadPicturePack(Pack(), Base(), Files); }
    // Rewrites the pack's bytes in place.
    void EditPack(const std::function<void(QByteArray&)>& edit) {
        QFile file(Pack());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        edit(bytes);
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(PicturePackTest, ServesThePicturesAsTheirFilesDecode) {
    WritePack();
    PackedPictures packed = Read();
    // The grey picture's format is not kept: it is decoded like any picture without a pack.
    // A file that is not there is neither served nor decoded.
    EXPECT_EQ(Names(packed.stale), QStringList{"grey.png"});
    EXPECT_EQ(packed.decoded.basePath, Base());
    ASSERT_EQ(packed.decoded.pictures.size(), 3u);
    for (const TuiImageData& picture : packed.decoded.pictures) {
        const QImage decoded(picture.ImagePath);
        EXPECT_EQ(picture.Image, decoded) << qPrintable(picture.ImageName);
        EXPECT_EQ(picture.Image.format(), decoded.format()) << qPrintable(picture.ImageName);
    }

    // A picture outlives the pack it came from and everything else read with it.
    const QImage kept = *Find(packed, "ok-1.png");
    packed = {};
    QFile::remove(Pack());
    EXPECT_EQ(kept, QImage(FileOf(Base(), Button)));
}

TEST_F(PicturePackTest, AFileChangedAfterThePackIsDecodedAgain) {
    WritePack();
    Put(Button, Gradient(20, 9, false)); // same name and size, other pixels
    const PackedPictures packed = Read();
    EXPECT_EQ(Names(packed.stale), (QStringList{"ok-1.png", "grey.png"}));
    EXPECT_NE(Find(packed, "back.png"), nullptr);
    EXPECT_EQ(Find(packed, "ok-1.png"), nullptr);
}

TEST_F(PicturePackTest, NoPackOrAnotherFolderLeavesEveryFileToDecode) {
    const QStringList everyFile{"back.png", "ok-1.png", "plain.png", "grey.png"};
    EXPECT_EQ(Names(Read().stale), everyFile);

    WritePack();
    QTemporaryDir other; // the same pictures' names below another folder hold other bytes
    const SkinPictureFile back[] = {Back};
    QDir().mkpath(other.filePath(QStringLiteral("background")));
    ASSERT_TRUE(Gradient(61, 40, false).save(FileOf(other.path() + u'/', Back), "PNG"));
    const PackedPictures elsewhere = ReadPicturePack(Pack(), other.path(), back);
    EXPECT_EQ(Names(elsewhere.stale), QStringList{"back.png"});
    EXPECT_TRUE(elsewhere.decoded.pictures.empty());
}

TEST_F(PicturePackTest, ADamagedPackIsNeverDrawnFrom) {
    // The layout the writer uses: a 24-byte header, then one 64-byte record per picture.
    constexpr int Header = 24;
    constexpr int Record = 64;
    auto put64 = [](QByteArray& bytes, int at, uint64_t value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    auto put32 = [](QByteArray& bytes, int at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    };
    struct Damage {
        const char* what;
        std::function<void(QByteArray&)> edit;
    };
    const Damage damages[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"header only", [](QByteArray& b) { b.truncate(Header); }},
        {"cut in the pixels", [](QByteArray& b) { b.truncate(b.size() - 100); }},
        {"other magic", [](QByteArray& b) { b[0] = 'X'; }},
        {"other byte order", [&](QByteArray& b) { put32(b, 8, 0x04030201); }},
        {"records beyond the file", [&](QByteArray& b) { put32(b, 12, 1000); }},
        {"pixels beyond the file",
         [&](QByteArray& b) { put64(b, Header + 32, static_cast<uint64_t>(b.size()) / 64 * 64); }},
        {"misaligned pixels", [&](QByteArray& b) { put64(b, Header + 32, 65); }},
        {"rows shorter than the width", [&](QByteArray& b) { put64(b, Header + 40, 8); }},
        {"rows too long for the file", [&](QByteArray& b) { put64(b, Header + 40, ~0ull / 2); }},
        {"no width", [&](QByteArray& b) { put32(b, Header + 48, 0); }},
        {"too tall", [&](QByteArray& b) { put32(b, Header + 52, 1u << 30); }},
        {"indexed format", [&](QByteArray& b) { put32(b, Header + 56, QImage::Format_Indexed8); }},
        {"unknown format", [&](QByteArray& b) { put32(b, Header + 56, 0x7FFF); }},
        {"name beyond the file", [&](QByteArray& b) { put64(b, Header, ~0ull - 2); }},
        {"source beyond the file", [&](QByteArray& b) { put64(b, Header + 24, ~0ull); }},
    };
    static_assert(Record == 64);
    for (const Damage& damage : damages) {
        WritePack();
        EditPack(damage.edit);
        const PackedPictures packed = Read();
        // Whatever is served is exactly the file's picture; the first record's picture
        // (the one damaged where only it was) is decoded from its file instead.
        for (const TuiImageData& picture : packed.decoded.pictures)
            EXPECT_EQ(picture.Image, QImage(picture.ImagePath))
                << damage.what << ": " << qPrintable(picture.ImageName);
        EXPECT_EQ(Find(packed, "back.png"), nullptr) << damage.what;
        EXPECT_TRUE(Names(packed.stale).contains(QStringLiteral("back.png"))) << damage.what;
    }
}

TEST_F(PicturePackTest, AFolderThatCannotHoldThePackIsAnError) {
    QString error;
    EXPECT_FALSE(WritePicturePack(dir.filePath(QStringLiteral("no/such/folder/pack")), Base(),
                                  Files, &error));
    EXPECT_FALSE(error.isEmpty());
}
