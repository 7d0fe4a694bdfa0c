/*
 * Checks the conversion between UTF-8 and the one-byte code page in both directions, and the case
 * folding that works on the converted bytes.
 */
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Cp1251, UkrainianLettersRoundTrip) {
    const std::string utf8 = "Тест: Ґґ Єє Іі Її «№»";
    const std::string bytes = utf8ToCp1251(utf8);
    EXPECT_EQ(bytes, "\xD2\xE5\xF1\xF2: \xA5\xB4 \xAA\xBA \xB2\xB3 \xAF\xBF \xAB\xB9\xBB");
    EXPECT_EQ(cp1251ToUtf8(bytes), utf8);
}

TEST(Cp1251, EveryByteMapsBackExceptTheUnassignedOne) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // 0x98 is the one byte without a character in the code page, so it comes back as "?" and
        // not as itself.
        if (b == 0x98) {
            EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(one)), "?");
            continue;
        }
        EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(one)), one) << b;
    }
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesReplacement) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(utf8ToCp1251("a\xE2\x88\x9A"
                           "b"),
              "a?b"); // √ has no byte
    // 0xFF can start no UTF-8 sequence and 0xC3 lacks its second byte; each gives its own "?".
    EXPECT_EQ(utf8ToCp1251("\xFF\xC3"), "??");
}

TEST(Cp1251, CaseFoldingKnowsTheCyrillicCapitals) {
    const char* pairs[][2] = {
        {"Установки", "УСТАНОВКИ"}, {"Їжак", "їЖАК"},    {"Ґанок", "ґанок"}, {"Єва", "єВА"}, {"Іра", "іра"},
        {"Ёлка", "ёлка"},           {"Design", "DESIGN"}};
    for (const auto& [a, b] : pairs)
        EXPECT_TRUE(equalIgnoringCase(utf8ToCp1251(a), utf8ToCp1251(b))) << a;
    // І (0xB2) and И (0xC8) are different letters, so folding must not join them.
    EXPECT_FALSE(equalIgnoringCase(utf8ToCp1251("Іра"), utf8ToCp1251("Ира")));
    EXPECT_FALSE(equalIgnoringCase("ab", "abc"));
    // Digits and signs stay as they are.
    EXPECT_EQ(foldCase('1'), '1');
    EXPECT_EQ(foldCase(0x98), 0x98);
}

} // namespace
} // namespace zv
