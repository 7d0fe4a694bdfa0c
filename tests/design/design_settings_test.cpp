/*
 * Checks that design settings survive being written as INI text and read back, and what damaged or
 * unusual text does to them. The first tests work in memory with formatDesign and readDesign; the
 * DesignFolder tests take the same path through files with saveDesign and loadDesign; the last
 * ones look up themes, effects and a font size. Texts are held as cp1251 bytes, so Cyrillic
 * literals go through cp() before they are stored or compared. Comparing whole DesignSettings
 * values makes a change in an unrelated field fail too.
 */
#include "design/design_settings.h"

#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/random.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace zv {
namespace {

std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

// Every field away from its default, so a round trip shows each one.
DesignSettings everythingChanged() {
    DesignSettings s;
    s.testSet = cp("Фізика 9");
    s.screenBackground = cp("Світанок");
    s.questionBackground = cp("Зошит");
    s.answersBackground = cp("Прозорий");
    s.theme = cp("Морська");
    s.clockBackground = s.clockColour = s.sound = s.keyboard = true;
    s.effect = cp("Поява");
    s.pointerSpeed = 3;
    s.questionColour = 5;
    s.answerColour = 7;
    s.resultsFile = cp("9-А");
    // Full screen starts as true, so false is the changed value here. A new field needs a value
    // other than its default in this function, or the round trips cannot notice that it was
    // dropped.
    s.fullScreen = false;
    s.proportional = s.questionBold = s.answersBold = s.sendToServer = s.classFromList = true;
    s.serverAddress[0] = "192";
    s.serverAddress[1] = "168";
    s.serverAddress[2] = "0";
    s.serverAddress[3] = "17";
    s.classNumber = "11";
    s.classLetter = cp("Б");
    s.subgroup = "2";
    s.siteCode = cp("Л07");
    return s;
}

// Later tests compare with DesignSettings() to show that nothing was read, so they rest on these
// values.
TEST(DesignSettings, DefaultsAreTheStartingDesign) {
    const DesignSettings s;
    EXPECT_EQ(s.screenBackground, cp("Накат"));
    EXPECT_EQ(s.questionBackground, cp("Пергамент"));
    EXPECT_EQ(s.answersBackground, cp("Пергамент"));
    EXPECT_EQ(s.theme, cp("Гарбуз"));
    EXPECT_EQ(s.effect, cp("Відрив"));
    EXPECT_EQ(s.pointerSpeed, 1);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_FALSE(s.proportional);
    EXPECT_FALSE(s.sound);
    EXPECT_TRUE(s.resultsFile.empty());
    EXPECT_EQ(s.siteCode, "001");
}

TEST(DesignFile, WritesSectionsInOrderWithFlagsAsDigits) {
    const std::string text = formatDesign(everythingChanged());
    // Sections in their fixed order; check a chain of neighbours through the whole file.
    const char* order[] = {"[набор тестів]\r\nComboBox7=",
                           "[фон програми]\r\nComboBox1=",
                           "[фон діаграми]\r\nComboBox10=Морська\r\n",
                           "[Фон годинника]\r\nCheckBox8=1\r\n",
                           "[вказівник]\r\nTrackBar1=3\r\n",
                           "[колір питання]\r\nLabel1=5\r\n",
                           "[На весь екран]\r\nCheckBox3=0\r\n",
                           "[Адрес1]\r\nEdit3.Text=192\r\n",
                           "[Адрес4]\r\nEdit6.Text=17\r\n",
                           "[сервер]\r\nCheckBox6=1\r\n",
                           "[Kлас]\r\nComboBox4=11\r\n",
                           "[підгрупа]\r\nComboBox12=2\r\n",
                           "[код закладу]\r\nEdit7.Text=Л07\r\n"};
    // Each search starts where the previous part was found, so a section that moved ahead of its
    // neighbour in this list is not found.
    std::size_t at = 0;
    for (const char* part : order) {
        const std::size_t found = text.find(cp(part), at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found;
    }
    // The class section starts with the Latin K followed by Cyrillic letters.
    const std::size_t k = text.find("[K");
    ASSERT_NE(k, std::string::npos);
    // k + 2 steps over the bracket and the Latin K; the three letters after it are three bytes in
    // cp1251.
    EXPECT_EQ(text.substr(k + 2, 3), cp("лас"));
    EXPECT_EQ(text.find(cp("[Клас]")), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(DesignFile, RoundTripKeepsEveryField) {
    const DesignSettings written = everythingChanged();
    DesignSettings read;
    // The last argument lets the screen background be read; with false it would stay at its
    // default and the comparison would fail.
    readDesign(formatDesign(written), read, true);
    EXPECT_EQ(read, written);
}

TEST(DesignFile, MissingEntriesKeepTheirValuesAndScreenBackgroundOnlyAtStart) {
    DesignSettings s = everythingChanged();
    readDesign(cp("[звук]\r\nCheckBox1=0\r\n[фон програми]\r\nComboBox1=Накат\r\n[ефект]\r\nOther=1\r\n"), s,
               false);
    // Starting from changed values shows an entry wrongly reset to its default as well as one
    // wrongly read: only the sound may differ.
    DesignSettings expected = everythingChanged();
    expected.sound = false;
    EXPECT_EQ(s, expected); // the screen background and the effect (wrong key) are kept
    readDesign(cp("[фон програми]\r\nComboBox1=Накат\r\n"), s, true);
    EXPECT_EQ(s.screenBackground, cp("Накат"));
}

// Letter case is ignored in section names, but Latin K and Cyrillic К are different cp1251 bytes.
// The Cyrillic spelling therefore leaves the class at 7, and the Latin one sets it to 11.
TEST(DesignFile, ClassSectionWithCyrillicKIsNotFound) {
    DesignSettings s;
    s.classNumber = "7";
    readDesign(cp("[Клас]\r\nComboBox4=11\r\n"), s, true);
    EXPECT_EQ(s.classNumber, "7");
    readDesign(cp("[Kлас]\r\nComboBox4=11\r\n"), s, true);
    EXPECT_EQ(s.classNumber, "11");
}

TEST(DesignFile, NamesMatchWhateverTheirLetterCase) {
    DesignSettings s;
    // Besides letter case, this covers lines ended by LF alone, blanks round the equals sign and
    // after the value, and a last line with no line end.
    readDesign(cp("[ФОН ДІАГРАМИ]\ncombobox10 = Весна \n[на весь екран]\nCHECKBOX3=0"), s, true);
    EXPECT_EQ(s.theme, cp("Весна"));
    EXPECT_FALSE(s.fullScreen);
}

TEST(DesignFile, ValuesThatCannotBeReadKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"[звук]\r\nCheckBox1=так\r\n[вказівник]\r\nTrackBar1=\r\n", "not numbers"},
        {"[вказівник]\r\nTrackBar1=9\r\n", "pointer speed out of range"},
        {"[вказівник]\r\nTrackBar1=99999999999999\r\n", "number too long"},
        {"[звук\r\nCheckBox1=1\r\n", "unclosed section"},
        {"CheckBox1=1\r\n[звук]\r\nCheckBox1\r\n", "key before any section, line without ="},
        {"", "empty file"},
    };
    for (const Case& c : cases) {
        DesignSettings s;
        readDesign(cp(c.text), s, true);
        EXPECT_EQ(s, DesignSettings()) << c.why;
    }
    // The literal is split before the final 1 because a hex escape takes as many hex digits as
    // follow it. The array length, less the closing NUL, is passed below so that the NUL bytes
    // inside are read too.
    const char junk[] = "\xff\xfe\x00\x01[\x00]\r\n==\r\n[]\r\n=1\r\n[\xe7\xe2\xf3\xea]\r\nCheckBox1=\x00"
                        "1";
    DesignSettings s;
    readDesign(std::string_view(junk, sizeof junk - 1), s, true);
    EXPECT_EQ(s, DesignSettings()) << "binary junk";
}

TEST(DesignFile, AnswersAreReadLikeAnIniReaderReadsThem) {
    DesignSettings s;
    std::string text = cp("[звук]\r\nCheckBox1=7\r\n[звук]\r\nCheckBox1=0\r\n[колір питання]\r\nLabel1=-3\r\n"
                          "[результати]\r\nComboBox3=\"9-Б\"\r\n[буква]\r\nComboBox11=А");
    // cp() takes a C string, which ends at its first NUL, so this byte is appended by hand.
    text += '\0';
    text += cp("Б\r\n");
    readDesign(text, s, true);
    EXPECT_TRUE(s.sound);            // non-zero is on; the first entry counts
    EXPECT_EQ(s.questionColour, -3); // kept: it draws black
    EXPECT_EQ(textColour(s.questionColour), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.resultsFile, cp("9-Б")); // surrounding quotes are not part of the text
    EXPECT_EQ(s.classLetter, cp("А"));   // a NUL byte ends the value
}

// Whatever bytes a design file holds, reading it yields settings that write and read back unchanged.
TEST(DesignFile, AnyBytesGiveSettingsThatSurviveAWriteAndRead) {
    // The fixed seed makes a failing round repeatable.
    Random random(2024);
    // There are 17 pieces for the indexes 0 to 16 drawn below; adding one means raising that
    // bound. The NUL is built with a count because a plain literal would give an empty string.
    const std::string pieces[] = {
        "[",          "]", "=", "\r\n", "\n", cp("фон діаграми"),   cp("Kлас"), "CheckBox3", "ComboBox10",
        "Edit5.Text", "1", "-", "\"",   "'",  std::string(1, '\0'), " ",        "\t"};
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        const int n = random.uniform(0, 60);
        for (int i = 0; i < n; ++i) {
            // Mixing raw bytes with real names and punctuation lets some rounds reach the value
            // parsing, which raw bytes alone would hardly do.
            if (random.uniform(0, 3) == 0)
                bytes += static_cast<char>(random.uniform(0, 255));
            else
                bytes += pieces[random.uniform(0, 16)];
        }
        DesignSettings s;
        readDesign(bytes, s, true);
        DesignSettings again;
        // Starting again from defaults, the two are equal only if each value that reading changed
        // is also written in a form that reads back the same.
        readDesign(formatDesign(s), again, true);
        ASSERT_EQ(again, s) << round;
    }
}

// Reading takes surrounding double quotes and outer blanks off a plain value, so formatDesign has
// to write these texts in a form that withstands it.
TEST(DesignFile, TextsKeepTheirQuotesAndOuterBlanks) {
    DesignSettings s;
    s.classLetter = "\"A\"";
    s.subgroup = " 2 ";
    s.resultsFile = "'x'";
    DesignSettings read;
    readDesign(formatDesign(s), read, true);
    EXPECT_EQ(read.classLetter, "\"A\"");
    EXPECT_EQ(read.subgroup, " 2 ");
    EXPECT_EQ(read.resultsFile, "'x'");
}

TEST(DesignFile, LineBreaksInATextCannotSplitTheFile) {
    DesignSettings s;
    // Written as it stands, this text would end its entry after the a and add a section and a key
    // of its own to the file.
    s.subgroup = "a\r\n[звук]\r\nCheckBox1=1";
    DesignSettings read;
    readDesign(formatDesign(s), read, true);
    EXPECT_FALSE(read.sound);
    EXPECT_EQ(read.subgroup.find('\n'), std::string::npos);
}

// A CR inside a value (a damaged file) is read as the space that saving writes, so saving the settings
// just read and reading them again changes nothing.
TEST(DesignFile, ACarriageReturnInsideAValueReadsAsTheSpaceItIsSavedAs) {
    // A lone CR does not end a line; only the CR LF after the value does. The third address
    // section fills index 2, and the quotes keep the leading space of the class letter from being
    // trimmed.
    const std::string bytes = cp("[Адрес3]\r\nEdit5.Text=10\r0\r\n[буква]\r\nComboBox11=\"\rБ\"\r\n");
    DesignSettings s;
    readDesign(bytes, s, true);
    EXPECT_EQ(s.serverAddress[2], "10 0");
    EXPECT_EQ(s.classLetter, cp(" Б"));
    DesignSettings again;
    readDesign(formatDesign(s), again, true);
    EXPECT_EQ(again, s);
}

class DesignFolder : public ::testing::Test {
protected:
    testing::TempFolder root{"design"};
};

TEST_F(DesignFolder, SaveCreatesTheFolderAndLoadReadsItBack) {
    std::string error;
    ASSERT_TRUE(saveDesign(root, everythingChanged(), &error)) << error;
    EXPECT_TRUE(fs::exists(root / "Decor" / "decorI.ini"));
    DesignSettings read;
    ASSERT_TRUE(loadDesign(root, read, true));
    EXPECT_EQ(read, everythingChanged());
    // Nothing but the design file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Decor"), fs::directory_iterator()), 1);
}

TEST_F(DesignFolder, AFolderAndFileOfAnyCaseAreUsed) {
    fs::create_directories(root / "DECOR");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before loadDesign opens it.
    std::ofstream(root / "DECOR" / "DECORI.INI", std::ios::binary)
        << cp("[фон діаграми]\r\nComboBox10=Дощ\r\n");
    DesignSettings s;
    ASSERT_TRUE(loadDesign(root, s, true));
    EXPECT_EQ(s.theme, cp("Дощ"));
    std::string error;
    ASSERT_TRUE(saveDesign(root, s, &error)) << error;
    // Saving must write into the DECOR folder it found, not make a second one beside it. The check
    // needs a file system that tells the two names apart.
    EXPECT_FALSE(fs::exists(root / "Decor"));
    DesignSettings again;
    ASSERT_TRUE(loadDesign(root, again, true));
    EXPECT_EQ(again.theme, cp("Дощ"));
}

TEST_F(DesignFolder, MissingOrUnreadableFileKeepsTheDefaults) {
    DesignSettings s;
    EXPECT_FALSE(loadDesign(root, s, true));
    fs::create_directories(root / "Decor" / "decorI.ini"); // a folder where the file should be
    EXPECT_FALSE(loadDesign(root, s, true));
    // Both failed loads, one with no file and one with a folder in its place, must leave the
    // settings untouched.
    EXPECT_EQ(s, DesignSettings());
    std::string error;
    EXPECT_FALSE(saveDesign(root, s, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(DesignFolder, DesignFoldersAreCreatedWhenMissing) {
    // One folder exists already in another letter case: it is to be reused, and only the second
    // one is added beside it.
    fs::create_directories(root / "decor" / "FON1");
    std::string error;
    ASSERT_TRUE(createDesignFolders(root, &error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "decor" / "FON1"));
    EXPECT_TRUE(fs::is_directory(root / "decor" / "Fon2"));
    EXPECT_FALSE(fs::exists(root / "Decor"));
    // A regular file stands where the root folder should be, so nothing can be created beneath it.
    std::ofstream(root / "blocked") << "x";
    EXPECT_FALSE(createDesignFolders(root / "blocked", &error));
}

TEST(DesignThemes, UnknownNamesFallBack) {
    EXPECT_EQ(colourThemeName(colourTheme(cp("Морська"))), cp("Морська"));
    // An unknown name gives the inactive theme, which still carries usable colours such as the
    // control colour below.
    const ColourTheme& none = colourTheme(cp("Бузок"));
    EXPECT_EQ(colourThemeName(none), cp("Прозорий"));
    EXPECT_FALSE(none.active);
    EXPECT_EQ(none.control, (Rgb{200, 192, 176}));
    EXPECT_EQ(colourTheme(cp("Рожева")).strip, (PatternRecipe{7, {220, 160, 192}, {220, 200, 255}, true}));
    EXPECT_EQ(normaliseEffect(cp("В`їзд")), cp("В`їзд"));
    EXPECT_EQ(normaliseEffect(cp("Вибух")), cp("Нема"));
    EXPECT_EQ(textColour(3), (Rgb{160, 200, 255}));
    EXPECT_EQ(textColour(8), (Rgb{0, 0, 0}));
}

TEST(DesignSettings, ClassListFontFollowsTheClassChoice) {
    DesignSettings s;
    // At the same scale the font drops from 18 to 15 once the class is chosen from a list.
    EXPECT_EQ(classListFontSize(s, 1.28), 18);
    s.classFromList = true;
    EXPECT_EQ(classListFontSize(s, 1.28), 15);
}

} // namespace
} // namespace zv
