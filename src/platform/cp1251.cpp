/*
 * Converts between Windows-1251 bytes and UTF-8 by way of Unicode code points, and compares
 * Windows-1251 text without regard to case. cp1251ToUnicode and unicodeToCp1251 map single
 * characters, using arithmetic for ASCII and the main Cyrillic block and one table for the rest.
 * The string functions loop over these with appendUtf8 and utf8ToU32. Case folding works on the
 * bytes directly and needs no conversion.
 */
#include "platform/cp1251.h"

#include <array>

namespace zv {

namespace {

// Bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr std::array<char32_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// The first byte tells the length and the others carry six bits each. U+0416 takes two: 0xC0 |
// 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    // Only 0x80 to 0xBF get this far, so the index stays within 0 to 63.
    return kHighHalf[byte - 0x80];
}

int unicodeToCp1251(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(0xC0 + (cp - 0x0410));
    // The table holds U+FFFD in the place of 0x98, so without this test the search below would
    // return 0x98 for it.
    if (cp == 0xFFFD)
        return -1;
    for (std::size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

std::string cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Two bytes a character is enough for Cyrillic letters; signs such as U+2026 take three, and
    // the string then grows as needed.
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::u32string utf8ToU32(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte's high bits; 0 marks a byte that cannot begin a
        // sequence, such as a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += char32_t{0xFFFD};
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t cp = len == 1 ? b : (b & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += char32_t{0xFFFD};
            // Only the lead byte is given up, so the byte that broke the sequence is read afresh:
            // 0xD0 0x41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out += cp;
        i += len;
    }
    return out;
}

std::string u32ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text)
        appendUtf8(out, cp);
    return out;
}

std::string utf8ToCp1251(std::string_view utf8, char replacement) {
    std::string out;
    for (char32_t cp : utf8ToU32(utf8)) {
        const int b = unicodeToCp1251(cp);
        // One code point gives one byte, so a three-byte character without a Windows-1251 place
        // becomes a single replacement.
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

unsigned char foldCase(unsigned char c) {
    // In both ranges the small letter lies 0x20 higher: 0x41 gives 0x61 and 0xC0 gives 0xE0. The
    // letters below have no common distance and are paired one by one.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0xA8:
        return 0xB8; // Ё
    case 0xAA:
        return 0xBA; // Є
    case 0xAF:
        return 0xBF; // Ї
    case 0xB2:
        return 0xB3; // І
    case 0xA5:
        return 0xB4; // Ґ
    case 0xA1:
        return 0xA2; // Ў
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8D:
        return 0x9D;
    case 0x8E:
        return 0x9E;
    case 0x8F:
        return 0x9F;
    case 0x80:
        return 0x90;
    case 0x81:
        return 0x83;
    case 0xA3:
        return 0xBC;
    case 0xBD:
        return 0xBE;
    default:
        return c;
    }
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Folding turns one byte into one byte, so texts of different length can never match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace zv
