#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// The Qt side of the Windows-1251 codec: texts of the core become QStrings only here.
QString toQString(std::string_view cp1251);
std::string fromQString(const QString& text, char replacement = '?');

// File names are kept by the core as the file system spells them (UTF-8).
QString fileNameToQString(std::string_view utf8);
// Paths are handed to Qt as UTF-8, whatever the C library's locale says.
QString pathToQString(const std::filesystem::path& path);

} // namespace zv
