/*
 * Converts between byte strings and QString: Windows-1251 text unit by unit through the codec,
 * names and paths through Qt's UTF-8 decoder.
 */
#include "platform/qt_text.h"

#include "platform/cp1251.h"

namespace zv {

QString toQString(std::string_view cp1251) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1251.size()));
    // Going through unsigned char, byte 0xC0 is looked up as 192, not -64.
    for (char c : cp1251)
        s.append(QChar(static_cast<char16_t>(cp1251ToUnicode(static_cast<unsigned char>(c)))));
    return s;
}

std::string fromQString(const QString& text, char replacement) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        // A character beyond U+FFFF comes as two surrogates, each looked up alone: one byte per
        // UTF-16 unit.
        const int b = unicodeToCp1251(ch.unicode());
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

QString fileNameToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString pathToQString(const std::filesystem::path& path) {
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

} // namespace zv
