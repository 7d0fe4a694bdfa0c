/*
 * Moves pictures between files and QImage by way of a byte buffer in memory. Both loading
 * functions read the whole file first and share one decoder, which checks the size in the header
 * before it decodes. Saving encodes the complete picture first, so a failed encoding leaves the
 * file on disk untouched.
 */
#include "platform/picture_file.h"

#include "platform/file_access.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace fs = std::filesystem;

namespace zv {

namespace {

std::string utf8(const fs::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

// An invalid size, one the reader could not tell, passes. The product is taken in long long so
// that it cannot overflow: 16384 x 2048 is exactly the 33554432 pixels allowed, 16384 x 2049 is
// refused.
bool tooLarge(const QSize& size) {
    return size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
                              static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels);
}

std::string sizeText(const QSize& size) {
    return "a picture of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

// The width and height a BMP's header claims (an invalid size for anything else).
QSize bmpHeaderSize(const std::string& bytes) {
    // The two four-byte fields read below start at 18 and 22, so the last byte needed is number
    // 25.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return QSize();
    auto int32At = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        // Lowest byte first in the file, so the loop runs from the highest: 80 02 00 00 (hex)
        // gives 640.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return static_cast<std::int32_t>(v);
    };
    const std::int64_t width = int32At(18);
    const std::int64_t height = int32At(22);
    // A BMP stored top-down has a negative height, so -480 counts as 480. In 64 bits even the
    // lowest 32-bit value can be negated, and the cap keeps the result within int while still far
    // above the side limit.
    const auto clamp = [](std::int64_t v) {
        return static_cast<int>(std::min<std::int64_t>(v < 0 ? -v : v, 1 << 30));
    };
    return QSize(clamp(width), clamp(height));
}

QImage decode(const std::optional<std::string>& bytes, const fs::path& path, std::string* error,
              const char* format) {
    // The reading function was given the same `error`, so nothing is reported here.
    if (!bytes)
        return QImage();
    // Shares the bytes without copying them, so `bytes` must outlive `data`.
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    // No value means the data could not be decoded and another attempt may follow. A null image
    // means the size was refused, which ends the search with the error already set.
    auto tryRead = [&](const char* f) -> std::optional<QImage> {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, f ? QByteArray(f) : QByteArray());
        reader.setAutoDetectImageFormat(f == nullptr);
        const QSize size = reader.size();
        if (tooLarge(size)) {
            if (error)
                *error = utf8(path) + ": " + sizeText(size) + " is larger than allowed";
            return QImage();
        }
        QImage picture = reader.read();
        if (picture.isNull())
            return std::nullopt;
        picture.detach(); // the bytes go when this function returns
        return picture;
    };
    if (format) {
        if (auto picture = tryRead(format))
            return *picture;
    }
    if (auto picture = tryRead(nullptr))
        return *picture;
    if (error) {
        // Qt refuses a BMP that claims too many pixels without saying why; its header says it.
        const QSize claimed = bmpHeaderSize(*bytes);
        *error = utf8(path) + (tooLarge(claimed) ? ": " + sizeText(claimed) + " is larger than allowed"
                                                 : ": not a picture that can be read");
    }
    return QImage();
}

} // namespace

QImage loadPicture(const fs::path& path, std::string* error, const char* format) {
    return decode(readWholeFile(path, FileKind::Picture, error), path, error, format);
}

QImage loadPictureInFolder(const fs::path& folder, const fs::path& path, std::string* error) {
    return decode(readFileInFolder(folder, path, FileKind::Picture, error), path, error, nullptr);
}

bool savePicture(const QImage& picture, const fs::path& path, const char* format, std::string* error) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray(format));
    if (picture.isNull() || !writer.write(picture)) {
        if (error)
            *error = "the picture cannot be encoded as " + std::string(format);
        return false;
    }
    return writeFileAtomically(
        path, std::string_view(data.constData(), static_cast<std::size_t>(data.size())), error);
}

} // namespace zv
