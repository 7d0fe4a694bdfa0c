#include "platform/picture_file.h"

#include "platform/file_access.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <optional>

namespace fs = std::filesystem;

namespace zv {

namespace {

std::string utf8(const fs::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

QImage decode(const std::optional<std::string>& bytes, const fs::path& path, std::string* error,
              const char* format) {
    if (!bytes)
        return QImage();
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    auto tryRead = [&](const char* f) -> std::optional<QImage> {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, f ? QByteArray(f) : QByteArray());
        reader.setAutoDetectImageFormat(f == nullptr);
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
                               static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels)) {
            if (error)
                *error = utf8(path) + ": a picture of " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()) + " pixels is larger than allowed";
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
    if (error)
        *error = utf8(path) + ": not a picture that can be read";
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
