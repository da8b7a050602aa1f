/*
 * Stores decoded pictures in one file and hands them back as images that draw straight from a
 * memory mapping of it. Reading maps the pack, checks its header, copies out the records, and for
 * each requested file compares the stored source bytes with the file on disk before using the
 * stored pixels. Writing computes the offsets first and then appends the data in exactly that
 * order. The two directions share the record structs and KeyOf, so a change to either affects
 * both. A reference count on the mapping keeps it alive while a picture still uses it.
 */
#include "config_app/skin/PicturePack.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace zrv {

namespace {

// The file: a header, `count` entry records, then the names, the source files' bytes and
// the pixels (each picture's rows 64-byte aligned), at the offsets the records give. Numbers
// are in the writing machine's byte order; a pack of another order is not read.
constexpr char Magic[8] = {'Z', 'R', 'V', 'P', 'I', 'C', 'S', '1'};
// A machine of the other byte order reads this as 0x04030201, and ReadEntries rejects the pack.
constexpr uint32_t ByteOrderMark = 0x01020304;
// Caps what a damaged count can make ReadEntries allocate: 1024 records of 64 bytes are 64 KB.
constexpr uint32_t MaxEntries = 1024;
constexpr int MaxSide = 16384;
constexpr uint64_t PixelAlignment = 64;

struct FileHeader {
    char magic[8];
    uint32_t byteOrder;
    uint32_t count;
    uint64_t fileSize;
};

struct EntryRecord {
    uint64_t nameOffset;
    uint64_t nameSize;
    uint64_t sourceOffset;
    uint64_t sourceSize;
    uint64_t pixelOffset;
    uint64_t bytesPerLine;
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t reserved;
};

// The structs are copied byte for byte to and from the file. The sizes equal the sums of their
// fields (8+4+4+8 and 6*8+4*4), so there is no padding. Swapping fields of equal size would pass
// both these asserts and the header checks.
static_assert(std::is_trivially_copyable_v<FileHeader> && sizeof(FileHeader) == 24);
static_assert(std::is_trivially_copyable_v<EntryRecord> && sizeof(EntryRecord) == 64);

// The pixel formats kept: 32 bits a pixel, no colour table.
bool KeptFormat(int format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The lookup key, spelled as in the picture list and not as on disk: folder "Buttons" and name
// "ok.png" give "Buttons/ok.png", an empty folder just "ok.png".
QString KeyOf(const SkinPictureFile& file) {
    const QString name = QString::fromUtf8(file.name);
    return file.folder[0] == '\0' ? name : QString::fromUtf8(file.folder) + u'/' + name;
}

// A read-only mapping of the pack, shared by the pictures drawn from it: unmapped when the
// last of them is gone.
struct Mapping {
    const uint8_t* address = nullptr;
    size_t size = 0;
    // Starts at 1 for the creator's own hold, which ReadPicturePack gives up at its end. Atomic
    // because the pictures may be destroyed on different threads.
    std::atomic<int> users{1};
};

void ReleaseMapping(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    // fetch_sub answers the count before the subtraction, so 1 means this was the last user.
    if (mapping->users.fetch_sub(1) == 1) {
        munmap(const_cast<uint8_t*>(mapping->address), mapping->size);
        delete mapping;
    }
}

Mapping* MapPack(const QString& packPath) {
    const int fd = open(QFile::encodeName(packPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    void* address = MAP_FAILED;
    // The minimum size lets ReadEntries copy the header without a check of its own.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size >= static_cast<off_t>(sizeof(FileHeader)))
        address = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (address == MAP_FAILED)
        return nullptr;
    auto* mapping = new Mapping;
    mapping->address = static_cast<const uint8_t*>(address);
    mapping->size = static_cast<size_t>(info.st_size);
    return mapping;
}

// Subtracts instead of adding, because offset + size could wrap around. With fileSize 100, offset
// 90 and size 20, the second test is 20 <= 10 and fails.
bool InRange(uint64_t offset, uint64_t size, uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// The entry's picture when its record is sound; a null image otherwise. The picture's pixels
// stay in the mapping.
QImage PictureOf(const EntryRecord& entry, Mapping& mapping) {
    // The order matters: height is known to be positive before it divides, and bytesPerLine is
    // bounded by size / height before the two are multiplied, so the product cannot overflow. Rows
    // must be a multiple of 4 bytes because QImage expects 32-bit aligned lines; a width of 10
    // needs at least 40.
    if (entry.width < 1 || entry.height < 1 || entry.width > MaxSide || entry.height > MaxSide ||
        !KeptFormat(entry.format) || entry.bytesPerLine % 4 != 0 ||
        entry.bytesPerLine < static_cast<uint64_t>(entry.width) * 4 ||
        entry.pixelOffset % PixelAlignment != 0 ||
        entry.bytesPerLine > mapping.size / static_cast<uint64_t>(entry.height) ||
        !InRange(entry.pixelOffset, entry.bytesPerLine * static_cast<uint64_t>(entry.height),
                 mapping.size))
        return {};
    // Counted before the image exists, since QImage calls ReleaseMapping once its last copy is
    // gone. The const pixel pointer selects QImage's read-only buffer, so a later change to the
    // picture copies the pixels first instead of writing to the PROT_READ mapping.
    mapping.users.fetch_add(1);
    return QImage(mapping.address + entry.pixelOffset, entry.width, entry.height,
                  static_cast<qsizetype>(entry.bytesPerLine),
                  static_cast<QImage::Format>(entry.format), ReleaseMapping, &mapping);
}

enum class SourceFile { Missing, Same, Differs };

// Whether the file at `path` holds exactly `expected` (read in pieces, nothing kept), or is
// not there at all.
SourceFile CompareSource(const QString& path, const uint8_t* expected, uint64_t size) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // Only a file that is not there is Missing. Another failure, such as a denied permission,
    // counts as Differs and puts the file on the stale list.
    if (fd < 0)
        return errno == ENOENT ? SourceFile::Missing : SourceFile::Differs;
    struct stat info {};
    // A different length is settled without reading. A null `expected` means the pack has no bytes
    // for this file, and an existing file then answers Differs.
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<uint64_t>(info.st_size) == size && expected != nullptr;
    uint8_t piece[16384];
    // read may deliver less than asked, so the loop advances by what arrived; an error or an early
    // end of file makes `same` false and stops it. A file of 40000 bytes takes at least three
    // rounds: 16384, 16384 and 7232.
    for (uint64_t done = 0; same && done < size;) {
        const ssize_t got =
            read(fd, piece, static_cast<size_t>(std::min<uint64_t>(sizeof piece, size - done)));
        same = got > 0 && std::memcmp(piece, expected + done, static_cast<size_t>(got)) == 0;
        done += got > 0 ? static_cast<uint64_t>(got) : 0;
    }
    close(fd);
    return same ? SourceFile::Same : SourceFile::Differs;
}

const EntryRecord* FindEntry(const std::vector<EntryRecord>& entries, const Mapping& mapping,
                             const QByteArray& key) {
    for (const EntryRecord& entry : entries) {
        // Length and range are tested before memcmp, because the record's offsets come from the
        // file and could point outside the mapping.
        if (entry.nameSize == static_cast<uint64_t>(key.size()) &&
            InRange(entry.nameOffset, entry.nameSize, mapping.size) &&
            std::memcmp(mapping.address + entry.nameOffset, key.constData(), key.size()) == 0)
            return &entry;
    }
    return nullptr;
}

std::vector<EntryRecord> ReadEntries(const Mapping& mapping) {
    FileHeader header;
    std::memcpy(&header, mapping.address, sizeof header);
    // Comparing the recorded size with the mapped one rejects a pack that was cut short. A
    // rejected header gives no entries, so files that exist become stale.
    if (std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.byteOrder != ByteOrderMark ||
        header.fileSize != mapping.size || header.count > MaxEntries ||
        !InRange(sizeof header, uint64_t{header.count} * sizeof(EntryRecord), mapping.size))
        return {};
    std::vector<EntryRecord> entries(header.count);
    std::memcpy(entries.data(), mapping.address + sizeof header,
                entries.size() * sizeof(EntryRecord));
    return entries;
}

void Append(QByteArray& out, const void* data, size_t size) {
    out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace

PackedPictures ReadPicturePack(const QString& packPath, const QString& basePath,
                               std::span<const SkinPictureFile> files) {
    PackedPictures packed;
    packed.decoded.basePath = WithTrailingSeparator(basePath);
    Mapping* mapping = packed.decoded.basePath.isEmpty() ? nullptr : MapPack(packPath);
    const std::vector<EntryRecord> entries =
        mapping ? ReadEntries(*mapping) : std::vector<EntryRecord>{};
    CaseInsensitivePaths paths;
    for (const SkinPictureFile& file : files) {
        const QString path = PicturePath(packed.decoded.basePath, file, paths);
        const EntryRecord* entry =
            mapping ? FindEntry(entries, *mapping, KeyOf(file).toUtf8()) : nullptr;
        const bool sourceInPack =
            entry && InRange(entry->sourceOffset, entry->sourceSize, mapping->size);
        const SourceFile source =
            CompareSource(path, sourceInPack ? mapping->address + entry->sourceOffset : nullptr,
                          sourceInPack ? entry->sourceSize : 0);
        if (source == SourceFile::Missing)
            continue; // decoding would leave it out as well
        // Same is possible only with a non-null `expected`, hence with an entry and a mapping, so
        // both dereferences hold. An unsound record gives a null picture and the file becomes
        // stale.
        QImage picture = source == SourceFile::Same ? PictureOf(*entry, *mapping) : QImage();
        if (picture.isNull())
            packed.stale.push_back(file);
        else
            packed.decoded.pictures.push_back({QString::fromUtf8(file.name), path, picture});
    }
    // If no picture was taken from the pack, this unmaps it at once.
    if (mapping)
        ReleaseMapping(mapping); // the pictures keep it while they live
    return packed;
}

bool WritePicturePack(const QString& packPath, const QString& basePath,
                      std::span<const SkinPictureFile> files, QString* error) {
    struct Kept {
        QByteArray name;
        QByteArray source;
        QImage picture;
    };
    std::vector<Kept> kept;
    CaseInsensitivePaths paths;
    for (const SkinPictureFile& file : files) {
        QFile source(PicturePath(basePath, file, paths));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        Kept picture{KeyOf(file).toUtf8(), source.readAll(), {}};
        // Decodes the very bytes that are stored instead of opening the file again, so source and
        // pixels agree even if the file changes meanwhile.
        picture.picture = QImage::fromData(picture.source);
        if (!picture.picture.isNull() && KeptFormat(picture.picture.format()))
            kept.push_back(std::move(picture));
    }

    // Offsets first: records, then names and sources, then the aligned pixels.
    std::vector<EntryRecord> entries(kept.size());
    // With two pictures the first name starts at 24 + 2 * 64 = 152.
    uint64_t offset = sizeof(FileHeader) + kept.size() * sizeof(EntryRecord);
    for (size_t i = 0; i < kept.size(); ++i) {
        entries[i] = {offset, static_cast<uint64_t>(kept[i].name.size()), 0, 0, 0, 0, 0, 0, 0, 0};
        offset += entries[i].nameSize;
        entries[i].sourceOffset = offset;
        entries[i].sourceSize = static_cast<uint64_t>(kept[i].source.size());
        offset += entries[i].sourceSize;
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        const QImage& picture = kept[i].picture;
        // Rounds up to the next multiple of 64: 200 becomes 256, and 256 stays 256.
        offset = (offset + PixelAlignment - 1) / PixelAlignment * PixelAlignment;
        entries[i].pixelOffset = offset;
        entries[i].bytesPerLine = static_cast<uint64_t>(picture.bytesPerLine());
        entries[i].width = picture.width();
        entries[i].height = picture.height();
        entries[i].format = picture.format();
        offset += entries[i].bytesPerLine * static_cast<uint64_t>(picture.height());
    }

    FileHeader header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.byteOrder = ByteOrderMark;
    header.count = static_cast<uint32_t>(kept.size());
    // The offset now stands at the end of the last picture, which is the file's full size. With
    // nothing kept it is 24, still a readable pack without entries.
    header.fileSize = offset;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset));
    Append(out, &header, sizeof header);
    Append(out, entries.data(), entries.size() * sizeof(EntryRecord));
    for (const Kept& picture : kept) {
        out += picture.name;
        out += picture.source;
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        // Zero bytes fill the gap up to the recorded offset, 56 of them when 200 bytes are written
        // and the pixels start at 256. This relies on names and sources being appended in the
        // order their offsets were given.
        out.append(static_cast<qsizetype>(entries[i].pixelOffset) - out.size(), '\0');
        Append(out, kept[i].picture.constBits(),
               static_cast<size_t>(kept[i].picture.sizeInBytes()));
    }

    QSaveFile pack(packPath);
    // QSaveFile writes to a temporary file and replaces the pack only on commit, so a failure
    // leaves the old one in place. A process that has the old pack mapped keeps its pages.
    if (!pack.open(QIODevice::WriteOnly) || pack.write(out) != out.size() || !pack.commit()) {
        if (error)
            *error = pack.errorString();
        return false;
    }
    return true;
}

} // namespace zrv
