#include "attempt/card_name.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The name the entry holds after `keys` are typed one by one (UTF-8 in and out).
std::string typed(const std::string& keys) {
    std::string text;
    for (char c : utf8ToCp1251(keys))
        if (const auto added = cardNameKey(text, c))
            text += *added;
    return cp1251ToUtf8(text);
}

TEST(CardName, TypingFollowsTheEntrysRules) {
    struct Case {
        const char* keys;
        const char* name;
    } cases[] = {
        {"іван коваль", "Іван Коваль"},
        {" .Оля", "Оля"},             // a blank or "." first is refused
        {"Оля  Бойко", "Оля Бойко"},  // a second blank in a row
        {"Бойко О. П", "Бойко О. П"}, // one blank after a "."
        {"Бойко О.  П", "Бойко О. П"},
        {"єва ївга", "Єва Ївга"},
        {"бойко о.п.", "Бойко О.П."},                              // capitals after "." too
        {"Smith john", "Smith john"},                              // Latin letters stay as typed
        {"Оля\r", "Оля"},                                          // Enter is refused
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvw"}, // 23 at most
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed(c.keys), c.name) << c.keys;
}

TEST(CardName, FourCharactersCompleteTheCard) {
    EXPECT_FALSE(cardNameComplete("abc"));
    EXPECT_TRUE(cardNameComplete("abcd"));
}

TEST(CardName, TheShortFormOfAListEntry) {
    struct Case {
        const char* entry;
        const char* shortForm;
    } cases[] = {
        {"Коваль Іван Петрович", "Коваль І.П."},
        {"Коваль Іван", "Коваль І."},
        {"Коваль", "Коваль "},
        {"  Коваль   Іван  Петрович Старший", "Коваль І.П."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp1251ToUtf8(shortListName(utf8ToCp1251(c.entry))), c.shortForm) << c.entry;
}

} // namespace
} // namespace zv
