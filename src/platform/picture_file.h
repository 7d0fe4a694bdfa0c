#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace zv {

// Pictures are read and written through the file-access layer like every other file: only a regular file
// of at most the picture cap is read, a picture whose header claims more than kMaxPicturePixels (or a side
// longer than kMaxPictureSide) is refused before any memory is taken for it, and a written picture
// replaces the old file in one step.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 32LL * 1024 * 1024;

// The picture in `path`, or a null image with the reason (naming the file) in `error`. `format` ("bmp")
// is tried first when given; any format Qt reads is accepted.
QImage loadPicture(const std::filesystem::path& path, std::string* error = nullptr,
                   const char* format = nullptr);

// The same for a picture that must lie in `folder` (a link out of it is refused).
QImage loadPictureInFolder(const std::filesystem::path& folder, const std::filesystem::path& path,
                           std::string* error = nullptr);

// Encodes `picture` as `format` ("PNG", "BMP") and writes it atomically. False with the reason in `error`.
bool savePicture(const QImage& picture, const std::filesystem::path& path, const char* format,
                 std::string* error);

} // namespace zv
