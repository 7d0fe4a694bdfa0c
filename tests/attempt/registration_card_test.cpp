/*
 * Checks the registration card in its two modes: typed names with a chosen class, and names picked
 * from a class list. The card is built on a PupilCard that the test keeps, so the tests look both
 * at what the card displays and at what has arrived in that pupil. Calling show again starts the
 * card afresh and sets the mode.
 */
#include "attempt/registration_card.h"

#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

CardList fifthA(std::vector<std::string> names) {
    return CardList{5, cp("А"), std::move(names)};
}

TEST(RegistrationCard, FreeModeTakesTypedKeysAndTheChosenClass) {
    PupilCard pupil;
    RegistrationCard card(pupil);
    card.show(std::nullopt);
    EXPECT_FALSE(card.listMode());
    // The leading blank is refused and the first letter made a capital, so four keys leave three
    // characters, one short of a complete card.
    for (char c : cp(" оля"))
        card.nameTyped(c);
    EXPECT_EQ(card.nameText(), cp("Оля"));
    EXPECT_FALSE(card.complete());
    EXPECT_TRUE(card.nameTyped('!'));
    EXPECT_TRUE(card.complete());
    EXPECT_TRUE(card.backspace());
    EXPECT_FALSE(card.complete());
    EXPECT_TRUE(card.changed());

    // 12 is the highest class taken; 13 and 0 are refused.
    EXPECT_FALSE(card.classChosen("13"));
    EXPECT_FALSE(card.classChosen("0"));
    EXPECT_TRUE(card.classChosen("12"));
    EXPECT_FALSE(card.letterChosen(cp("Е")));
    EXPECT_TRUE(card.letterChosen(cp("Д")));
    EXPECT_EQ(pupil.classNumber, 12);
    EXPECT_EQ(pupil.classLetter, cp("Д"));
    // The blank takes the letter away again.
    EXPECT_TRUE(card.letterChosen(" "));
    EXPECT_EQ(card.letterDisplay(), "");
    EXPECT_EQ(pupil.classLetter, "");
    EXPECT_FALSE(card.listNameChosen(1));

    // Shown again (the next test), the card starts empty.
    card.show(std::nullopt);
    EXPECT_EQ(card.nameText(), "");
    EXPECT_EQ(card.classDisplay(), "");
    EXPECT_FALSE(card.changed());
    EXPECT_EQ(pupil.classNumber, 0);
}

TEST(RegistrationCard, ListModeGivesTheShortFormAndKeepsTheListsClass) {
    PupilCard pupil;
    RegistrationCard card(pupil);
    card.show(fifthA({cp("Бой"), cp("Коваль  Іван Петрович"), cp("Лисенко")}));
    ASSERT_TRUE(card.listMode());
    EXPECT_EQ(card.classDisplay(), "5");
    EXPECT_EQ(card.letterDisplay(), cp("А"));
    EXPECT_EQ(pupil.classNumber, 5);
    EXPECT_EQ(pupil.classLetter, cp("А"));
    // Class, letter and typing belong to free mode.
    EXPECT_FALSE(card.classChosen("7"));
    EXPECT_FALSE(card.letterChosen(cp("Б")));
    EXPECT_FALSE(card.nameTyped('a'));
    EXPECT_EQ(pupil.classNumber, 5);

    struct Case {
        int entry;
        bool complete;
        const char* name;
    } cases[] = {
        {1, false, ""}, // three characters are not enough
        {2, true, "Коваль І.П."},
        {3, true, "Лисенко "},
    };
    // Choosing entry 1 succeeds, yet the pupil's name stays empty because the entry is too short.
    // Entry 2 has a double blank that does not reach the short form.
    for (const Case& c : cases) {
        ASSERT_TRUE(card.listNameChosen(c.entry));
        EXPECT_EQ(card.complete(), c.complete) << c.entry;
        EXPECT_EQ(pupil.name, cp(c.name)) << c.entry;
    }
    // Entries count from 1, so 0 and 4 lie just outside the three names. A refused choice leaves
    // entry 3 in place, and nameText gives it without the blank that ends pupil.name.
    EXPECT_FALSE(card.listNameChosen(0));
    EXPECT_FALSE(card.listNameChosen(4));
    EXPECT_EQ(card.nameText(), cp("Лисенко"));

    // A list without names leaves the card to typed names.
    card.show(fifthA({}));
    EXPECT_FALSE(card.listMode());
    // The 5 taken from the earlier list is gone as well.
    EXPECT_EQ(pupil.classNumber, 0);
}

} // namespace
} // namespace zv
