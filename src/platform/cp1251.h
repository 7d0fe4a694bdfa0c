#pragma once

#include <string>
#include <string_view>

namespace zv {

// Test files, result files and the design file are single-byte Windows-1251. The core keeps their text
// as the bytes themselves; these two functions are the only place where such bytes meet UTF-8.

// Every byte becomes its Unicode character; the one unassigned byte 0x98 becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view bytes);

// Characters with no Windows-1251 byte become `replacement`; malformed UTF-8 sequences likewise.
std::string utf8ToCp1251(std::string_view utf8, char replacement = '?');

// The Unicode code point of one Windows-1251 byte (U+FFFD for 0x98).
char32_t cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a code point, or -1 when it has none.
int unicodeToCp1251(char32_t cp);

// Letter case folding of Windows-1251: Latin A-Z, Cyrillic А-Я and the Ukrainian, Belarusian and Serbian
// capitals become their small letters; every other byte stays as it is.
unsigned char foldCase(unsigned char byte);
// Whether two Windows-1251 texts are the same but for letter case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// UTF-8 helpers shared by the codec and the file-name comparison.
std::u32string utf8ToU32(std::string_view utf8);
std::string u32ToUtf8(std::u32string_view text);

} // namespace zv
