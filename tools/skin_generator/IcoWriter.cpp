/*
 * Builds a whole icon file in memory and writes it in one go. The pictures are encoded as PNG
 * first, because the directory in front of them must state their sizes and offsets.
 */
#include "IcoWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace zrvskin {

namespace {

// ICO numbers are little-endian: 0x0102 becomes the bytes 02 01.
void PutLe16(QByteArray& out, quint16 value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void PutLe32(QByteArray& out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

QByteArray PngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

bool WriteIcoFile(const QString& path, const std::vector<QImage>& pictures) {
    std::vector<QByteArray> images;
    for (const QImage& picture : pictures) {
        images.push_back(PngBytes(picture));
    }
    // Header, one directory entry per picture, then the PNG data.
    QByteArray out;
    PutLe16(out, 0);
    // Type 1 marks an icon; 2 would be a cursor.
    PutLe16(out, 1);
    PutLe16(out, static_cast<quint16>(images.size()));
    // The data starts after the 6-byte header and 16 bytes per entry: with three pictures at 6 +
    // 48 = 54.
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int side = pictures[i].width();
        // One byte cannot hold 256, so the format writes it as 0. The width decides for both
        // fields, which expects square pictures.
        out.append(static_cast<char>(side >= 256 ? 0 : side));
        out.append(static_cast<char>(side >= 256 ? 0 : pictures[i].height()));
        out.append('\0'); // no palette
        out.append('\0');
        PutLe16(out, 1);  // colour planes
        PutLe16(out, 32); // bits per pixel
        PutLe32(out, static_cast<quint32>(images[i].size()));
        PutLe32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images) {
        out.append(image);
    }
    QFile file(path);
    // A failed open or a short write returns false.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

} // namespace zrvskin
