#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zv {

// The Qt side of the Windows-1251 codec: texts of the core become QStrings only here.
QString toQString(std::string_view cp1251);
std::string fromQString(const QString& text, char replacement = '?');

// File names are kept by the core as the file system spells them (UTF-8).
QString fileNameToQString(std::string_view utf8);

} // namespace zv
