/*
 * Drives OptionsModel through the calls a dialog would make and checks its state without a window.
 * A test opens the model on a DesignSettings, the choices found in the program folder and a screen
 * description, then moves controls through the setters. confirm() hands back the design to save
 * together with one-off requests such as locking the desktop. Temporary folders stand for the
 * program folder, and text going into or out of the model is Windows-1251. Some state outlives a
 * single open(), such as the desktop lock and the theme number, so several tests confirm or reopen
 * the same model.
 */
#include "settings/options_model.h"

#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::TempFolder;

// Source literals are UTF-8 while the model holds Windows-1251, so a Cyrillic literal compared
// without this conversion would not match.
std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// The dialog opened on a design as it comes from an empty design file.
struct OpenedDialog {
    // Must stay declared before the model: members are built in order of declaration, and the
    // model's initialiser already asks for folder.path().
    TempFolder folder{"options"};
    OptionsModel model{folder.path()};
    DesignSettings design;

    // The empty second argument stands for a program folder in which nothing was found, so the
    // lists start with just their fixed entries.
    explicit OpenedDialog(OptionsScreen screen = {}) { model.open(design, {}, screen); }
};

TEST(OptionsOpening, ScreenDecidesWhichLayoutSwitchesCanBeUsed) {
    struct Case {
        const char* what;
        OptionsScreen screen;
        bool fullScreenEnabled, proportionalEnabled, desktopEnabled;
    };
    // Full screen needs width alone, while the other two switches also need an unscaled screen:
    // 1024 scaled enables one switch, 1024 unscaled enables all three.
    const Case cases[] = {
        {"800 wide", {800, true}, false, false, false},
        {"scaled", {1024, false}, true, false, false},
        {"unscaled 1024", {1024, true}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenedDialog d(c.screen);
        EXPECT_EQ(d.model.fullScreen().enabled, c.fullScreenEnabled);
        EXPECT_EQ(d.model.proportional().enabled, c.proportionalEnabled);
        EXPECT_EQ(d.model.desktop().enabled, c.desktopEnabled);
        if (!c.desktopEnabled) {
            EXPECT_FALSE(d.model.desktop().checked);
        }
        // A disabled switch does not move.
        d.model.setFullScreen(false);
        // The switch starts checked, so it ends up cleared exactly where it was enabled. On the
        // 800 wide screen the call is ignored and checked stays true.
        EXPECT_EQ(d.model.fullScreen().checked, !c.fullScreenEnabled);
    }
}

TEST(OptionsOpening, ControlsTakeTheDesignAndTheBuiltInNames) {
    TempFolder folder("options");
    // These names probe the folder scan: the picture extension matches in any of the spellings
    // used here and is cut off, notes.txt is passed over, and a test set is named by its folder
    // directly under Base_I, with .hidden left out.
    folder.write("Decor/Fon1/Ранок.bmp");
    folder.write("Decor/Fon1/SKY.BMP");
    folder.write("Decor/Fon1/notes.txt");
    folder.write("Decor/Fon2/Зошит.Bmp");
    folder.write("REZULT/7-А.Db");
    folder.write("Base_I/Фізика/t/test.txt");
    folder.write("Base_I/.hidden/x");
    OptionsModel model(folder.path());
    DesignSettings design;
    design.clockBackground = true;
    design.clockColour = true;
    design.questionColour = 5;
    model.open(design, readOptionsFolderChoices(folder.path()), {});

    // Pictures found in the folder come first, then the three fixed entries. The question list
    // below is built the same way from Fon2 with two fixed entries.
    const std::vector<std::string> screens{"SKY", cp("Ранок"), cp("Градієнт"), cp("Накат"), cp("Прозорий")};
    EXPECT_EQ(model.screenBackgrounds(), screens);
    const std::vector<std::string> questions{cp("Зошит"), cp("Прозорий"), cp("Пергамент")};
    EXPECT_EQ(model.questionBackgrounds(), questions);
    EXPECT_EQ(model.testSets(), std::vector<std::string>{cp("Фізика")});
    EXPECT_EQ(model.resultsFiles(), std::vector<std::string>{cp("7-А")});
    EXPECT_EQ(model.page(), OptionsPage::Settings);
    EXPECT_EQ(model.values().questionColour, 5);
    // A clock on the theme's pattern has no colour choice.
    EXPECT_EQ(model.clockColour(), (OptionsCheck{false, false}));
    model.setClockColour(true);
    EXPECT_FALSE(model.clockColour().checked);
    // Removing the background makes the colour switch usable again, so the same call that was
    // ignored above now reaches the confirmed design.
    model.setClockBackground(false);
    model.setClockColour(true);
    EXPECT_TRUE(model.confirm().design.clockColour);
}

TEST(OptionsOpening, MissingFoldersLeaveOnlyTheFixedEntries) {
    TempFolder folder("options");
    // Absent folders count as empty ones and are no error, so a bare program folder still opens a
    // usable dialog.
    const OptionsFolderChoices c = readOptionsFolderChoices(folder.path());
    EXPECT_TRUE(c.screenPictures.empty());
    EXPECT_TRUE(c.testSets.empty());
    EXPECT_TRUE(c.resultsFiles.empty());
    OptionsModel model(folder.path());
    model.open(DesignSettings(), c, {});
    EXPECT_EQ(model.screenBackgrounds().size(), 3u);
    EXPECT_EQ(model.questionBackgrounds().size(), 2u);
}

TEST(OptionsControls, FullScreenOffClearsAndDisablesProportional) {
    OpenedDialog d;
    d.model.setProportional(true);
    ASSERT_TRUE(d.model.proportional().checked);
    // Proportional depends on full screen. Switching full screen off clears it as well as
    // disabling it, and switching full screen on again gives back just the right to use it, not
    // the earlier tick.
    d.model.setFullScreen(false);
    EXPECT_EQ(d.model.proportional(), (OptionsCheck{false, false}));
    d.model.setProportional(true);
    EXPECT_FALSE(d.model.proportional().checked);
    d.model.setFullScreen(true);
    EXPECT_TRUE(d.model.proportional().enabled);
    EXPECT_FALSE(d.model.proportional().checked);
}

TEST(OptionsControls, AddressDigitsMoveTheFocusOnAndWrap) {
    OpenedDialog d;
    int focus = 0;
    std::vector<int> focusAfter;
    for (char key : std::string("192168")) {
        // The returned focus is fed into the next key, as a dialog would do. The third digit of a
        // box moves the focus on, so 1, 9, 2 give 0, 0, 1 and then 1, 6, 8 give 1, 1, 2.
        const AddressKeyResult r = d.model.addressKey(focus, static_cast<unsigned char>(key));
        EXPECT_TRUE(r.taken);
        focus = r.focus;
        focusAfter.push_back(focus);
    }
    EXPECT_EQ(d.model.values().serverAddress[0], "192");
    EXPECT_EQ(d.model.values().serverAddress[1], "168");
    EXPECT_EQ(focusAfter, (std::vector<int>{0, 0, 1, 1, 1, 2}));

    // A full box takes no fourth digit, but the focus still moves; from the fourth box to the first.
    d.model.values().serverAddress[3] = "255";
    const AddressKeyResult full = d.model.addressKey(3, '7');
    EXPECT_FALSE(full.taken);
    EXPECT_EQ(full.focus, 0);
    EXPECT_EQ(d.model.values().serverAddress[3], "255");

    // Letters are refused; Backspace edits the box without moving on.
    EXPECT_FALSE(d.model.addressKey(1, 'a').taken);
    // Code 8 is Backspace. "168" becomes "16", which also shows that the refused letter before it
    // left the box untouched.
    const AddressKeyResult back = d.model.addressKey(1, 8);
    EXPECT_TRUE(back.taken);
    EXPECT_EQ(back.focus, 1);
    EXPECT_EQ(d.model.values().serverAddress[1], "16");
}

TEST(OptionsControls, ResultsFileRefusesWhatNoFileNameHolds) {
    struct Case {
        unsigned char key;
        std::optional<unsigned char> typed;
    };
    // An empty result means the key is swallowed; otherwise the result is the byte to type, which
    // may differ from the key. Backspace (8) must pass or the box could not be corrected, while
    // the other control codes tried here, 7 and 9, are refused. Bytes are Windows-1251: 0xC0 is А
    // and passes unchanged, and 179, the small і, turns into the Latin i.
    const Case cases[] = {
        {' ', std::nullopt},
        {':', std::nullopt},
        {'"', std::nullopt},
        {'*', std::nullopt},
        {'/', std::nullopt},
        {'\\', std::nullopt},
        {'|', std::nullopt},
        {'?', std::nullopt},
        {'@', std::nullopt},
        {7, std::nullopt},
        {9, std::nullopt},
        {'\'', std::nullopt},
        {8, 8},
        {'(', '('},
        {'9', '9'},
        {'.', '.'},
        {0xC0, 0xC0},
        {179, 'i'},
        {178, 178}, // the capital І stays
    };
    for (const Case& c : cases) {
        // Cast to int so that a failure prints the code, since several of the keys have no
        // printable character.
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(resultsFileKey(c.key), c.typed);
    }
}

TEST(OptionsControls, ColourChooserStoresTheCodeOfItsEntry) {
    OpenedDialog d;
    // The second argument is a position in the chooser, and what gets stored is the colour code
    // found there. Position 1 was chosen, yet neither field holds 1 afterwards.
    d.model.chooseColour(true, 1);
    d.model.chooseColour(false, 7);
    EXPECT_EQ(d.model.values().questionColour, 7);
    EXPECT_EQ(d.model.values().answerColour, 5);
    // Each entry shows the colour that the text palette draws for its code.
    for (const ColourChooserEntry& e : colourChooserEntries())
        EXPECT_EQ(e.colour, textColour(e.code)) << e.code;
    // The reverse lookup, from a code to its position. A code with no entry gives an empty result,
    // which a caller has to handle before using it as an index.
    EXPECT_EQ(colourChooserEntryOf(6), 2);
    EXPECT_EQ(colourChooserEntryOf(9), std::nullopt);
    d.model.toggleStyle(false);
    EXPECT_TRUE(d.model.confirm().design.answersBold);
}

TEST(OptionsControls, ClearingRemovesTheGeneralResultFileOnly) {
    TempFolder folder("options");
    const auto kept = folder.write("rezult/other.Db");
    // The folder is spelled rezult here and REZULT in an earlier test, and the two files end in
    // .Db and .DB. All of these must be found, so the scan cannot depend on one spelling.
    const auto file = folder.write("rezult/" + cp1251ToUtf8(cp("9-Б")) + ".DB");
    OptionsModel model(folder.path());
    model.open(DesignSettings(), readOptionsFolderChoices(folder.path()), {});
    ASSERT_EQ(model.resultsFiles().size(), 2u);

    // A name with no file behind it must be harmless: nothing is deleted and both entries stay
    // listed.
    model.setResultsFile("absent");
    model.clearResultsFile();
    EXPECT_EQ(model.resultsFiles().size(), 2u);

    // The name carries no extension, so clearing has to reach the real file with its .DB ending.
    // The list is brought up to date at once, without reopening.
    model.setResultsFile(cp("9-Б"));
    model.clearResultsFile();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(model.resultsFiles(), std::vector<std::string>{"other"});
}

TEST(OptionsConfirming, ListModeWithoutNamesIsSwitchedOff) {
    OpenedDialog d;
    d.model.setClassFromList(true);
    // Class 5 is chosen but there are no lists, so no pupil could be picked from it. confirm()
    // then drops the list mode and blanks class and letter to a single space, not to an empty
    // string.
    d.model.lists().chooseClass("5");
    const OptionsConfirmation c = d.model.confirm();
    EXPECT_FALSE(c.design.classFromList);
    EXPECT_EQ(c.design.classNumber, " ");
    EXPECT_EQ(c.design.classLetter, " ");
}

TEST(OptionsConfirming, ListModeKeepsAClassThatHasNames) {
    TempFolder folder("options");
    OptionsModel model(folder.path());
    // The lists must be in place before open(), which looks up the class of the design in them.
    // All three parts, 7, Б and subgroup 1, match this list, so its name reaches the memo.
    model.lists().setLists({ClassList{7, cp("Б"), "1", {cp("Коваль Іван")}}});
    DesignSettings design;
    design.classFromList = true;
    design.classNumber = "7";
    design.classLetter = cp("Б");
    design.subgroup = "1";
    model.open(design, {}, {});
    const OptionsConfirmation c = model.confirm();
    EXPECT_TRUE(c.design.classFromList);
    EXPECT_EQ(c.design.classNumber, "7");
    EXPECT_EQ(c.design.classLetter, cp("Б"));
    EXPECT_EQ(model.lists().memo(), cp("Коваль Іван"));
}

TEST(OptionsConfirming, DesktopLockIsSetOnceAndLastsForTheRun) {
    OpenedDialog d;
    EXPECT_FALSE(d.model.confirm().lockDesktop);
    d.model.setDesktop(false);
    const OptionsConfirmation c = d.model.confirm();
    // Unticking the desktop asks for the lock at the next confirmation. The one after that reports
    // false, so the caller does not lock twice.
    EXPECT_TRUE(c.lockDesktop);
    EXPECT_TRUE(c.roundBackdrop);
    EXPECT_FALSE(d.model.confirm().lockDesktop);
    // Reopening with a fresh screen description would otherwise enable the switch again. The model
    // remembers the lock, shows the switch cleared and disabled, and ignores attempts to tick it.
    d.model.open(d.design, {}, {});
    EXPECT_EQ(d.model.desktop(), (OptionsCheck{false, false}));
    d.model.setDesktop(true);
    EXPECT_FALSE(d.model.desktop().checked);
}

TEST(OptionsConfirming, SavesTheControlsAndKeepsTheSchemeOfAnUnknownTheme) {
    TempFolder folder("options");
    OptionsModel model(folder.path());
    DesignSettings design;
    design.theme = "nonsense";
    // create() takes the theme number from the design, and an unknown name gives 2. From then on a
    // name without a scheme of its own keeps the number in use.
    model.create(design);
    EXPECT_EQ(model.themeNumber(), 2);
    model.open(design, {}, {});
    model.values().theme = cp("Весна");
    model.setSound(true);
    // A speed of 7 is not kept: the confirmed design below holds 3.
    model.setPointerSpeed(7);
    model.setFullScreen(false);
    OptionsConfirmation c = model.confirm();
    EXPECT_EQ(model.themeNumber(), 1);
    EXPECT_TRUE(c.design.sound);
    EXPECT_EQ(c.design.pointerSpeed, 3);
    EXPECT_FALSE(c.design.fullScreen);
    EXPECT_TRUE(c.roundBackdrop);

    // This name has scheme number 0, so the model stays on 1 from the confirmation before. The
    // name itself is still saved in the design.
    model.values().theme = cp("Прозорий");
    c = model.confirm();
    EXPECT_EQ(model.themeNumber(), 1);
    EXPECT_EQ(c.design.theme, cp("Прозорий"));
}

TEST(OptionsConfirming, ClosingPutsTheSavedClassBack) {
    TempFolder folder("options");
    OptionsModel model(folder.path());
    model.lists().setLists({ClassList{7, cp("Б"), "1", {cp("Коваль Іван")}}});
    model.open(DesignSettings(), {}, {});
    model.lists().chooseClass("3");
    DesignSettings saved;
    saved.classNumber = "7";
    saved.classLetter = cp("Б");
    // close() takes the class from the saved design and drops the choice of class 3. The design
    // leaves the subgroup at its default, and the list of 7-Б is still found and its name shown.
    model.close(saved);
    EXPECT_EQ(model.lists().classText(), "7");
    EXPECT_EQ(model.lists().memo(), cp("Коваль Іван"));
}

TEST(OptionsLists, MemoTakesNoKeysWithoutAClassAndSwallowsPlus) {
    OpenedDialog d;
    // The result says whether the key may go on into the memo. Without a class there is no list
    // the text could belong to.
    EXPECT_FALSE(d.model.memoKey('a'));
    d.model.lists().chooseClass("4");
    EXPECT_TRUE(d.model.memoKey('a'));
    EXPECT_FALSE(d.model.memoKey('+'));
    EXPECT_TRUE(d.model.okEnabled(OptionsPage::Look));
}

TEST(OptionsCaption, RotatesTheTextLeftTwelveTimes) {
    const std::vector<std::string> frames = optionsCaptionFrames(optionsPageCaption(OptionsPage::Lists));
    ASSERT_EQ(frames.size(), 12u);
    // Eleven characters, six letters and five spaces. Frame n starts at character n, so frame 6
    // has moved the whole word behind the spaces. Windows-1251 has one byte a letter, so a shift
    // by one byte never splits a character.
    EXPECT_EQ(frames[0], cp("Списки     "));
    EXPECT_EQ(frames[1], cp("писки     С"));
    EXPECT_EQ(frames[6], cp("     Списки"));
    EXPECT_EQ(frames[11], frames[0]); // eleven characters come round again
    EXPECT_EQ(optionsPageCaption(OptionsPage::Settings), cp("Налашування "));
}

TEST(OptionsTheme, SchemeNumbersAndColours) {
    EXPECT_EQ(optionsThemeNumber(cp("Весна")), 1);
    EXPECT_EQ(optionsThemeNumber(cp("Гарбуз")), 7);
    EXPECT_EQ(optionsThemeNumber(cp("Прозорий")), 0);
    EXPECT_EQ(optionsColours(3).memo, (Rgb{192, 255, 255}));
    EXPECT_EQ(optionsColours(3).dropDowns, (Rgb{0, 255, 255}));
    // Number 0, given for a name without a scheme, draws the dialog in the same colour as scheme
    // 2, the number that an unknown theme gets at creation.
    EXPECT_EQ(optionsColours(0).dialog, optionsColours(2).dialog);
}

} // namespace
} // namespace zv
