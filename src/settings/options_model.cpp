/*
 * Holds the dialog's state without touching a widget. `open` loads a design and the folder lists,
 * the setters and key handlers change them under the enabling rules, `confirm` merges everything
 * into an `OptionsConfirmation`, and `close` puts the class choices back. Check boxes with
 * enabling rules live in `OptionsCheck` members and the class choices in `lists_`, so `values_`
 * alone is not the full design until `confirm` merges them. The theme number and the desktop lock
 * outlast one opening. The free functions supply the colour tables, caption frames, folder lists
 * and file name key filter.
 */
#include "settings/options_model.h"

#include "content/test_folders.h"
#include "design/design_theme.h"
#include "platform/cp1251.h"
#include "platform/file_lookup.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace zv {

namespace {

std::string cp(std::string_view utf8) {
    return utf8ToCp1251(utf8);
}

bool endsWithNoCase(std::string_view name, std::string_view ending) {
    // The comparison is strict, so a file named just ".bmp" is refused and cutting the ending
    // cannot leave an empty name.
    return name.size() > ending.size() && sameFileName(name.substr(name.size() - ending.size()), ending);
}

// The files of `dir` ending in `ending` (any letter case), each without its last `cut` bytes, as
// Windows-1251 names. Names that Windows-1251 cannot spell are left out: they could not be chosen back.
std::vector<std::string> namesEndingIn(const std::optional<fs::path>& dir, std::string_view ending,
                                       std::size_t cut) {
    std::vector<std::string> names;
    if (!dir)
        return names;
    for (const std::string& file : listEntries(*dir, EntryKind::File)) {
        if (!endsWithNoCase(file, ending))
            continue;
        const std::string name = file.substr(0, file.size() - cut);
        // A zero byte marks a character that could not be converted; file names cannot contain
        // one, so the mark is unambiguous.
        const std::string bytes = utf8ToCp1251(name, '\0');
        if (bytes.find('\0') == std::string::npos)
            names.push_back(bytes);
    }
    return names;
}

bool isClassChosen(const ClassListsPage& page) {
    const auto choices = ClassListsPage::classChoices();
    return std::find(choices.begin(), choices.end(), page.classText()) != choices.end();
}

} // namespace

// Codes and positions differ: code 2 sits at entry 3. Codes 0 to 7 each occur once, so the reverse
// search in `colourChooserEntryOf` has one answer.
const std::array<ColourChooserEntry, 8>& colourChooserEntries() {
    static const std::array<ColourChooserEntry, 8> entries{{
        {0, {8, 8, 8}},
        {7, {244, 244, 244}},
        {6, {255, 255, 128}},
        {2, {32, 96, 32}},
        {4, {128, 0, 0}},
        {1, {0, 32, 96}},
        {3, {160, 200, 255}},
        {5, {128, 0, 64}},
    }};
    return entries;
}

std::optional<int> colourChooserEntryOf(int code) {
    const auto& entries = colourChooserEntries();
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (entries[k].code == code)
            return static_cast<int>(k);
    return std::nullopt;
}

int optionsThemeNumber(std::string_view themeName) {
    // The order fixes the scheme numbers and must match the rows of `optionsColours`. Names are
    // converted before comparing because `themeName` holds Windows-1251 bytes.
    static const char* const names[] = {"Весна", "Дощ", "Сланець", "Рожева", "Морська", "Ялиця", "Гарбуз"};
    for (int t = 1; t <= 7; ++t)
        if (themeName == cp(names[t - 1]))
            return t;
    return 0;
}

const OptionsColours& optionsColours(int t) {
    static const std::array<OptionsColours, 7> schemes{{
        {{240, 240, 185}, {0, 128, 0}, {240, 240, 248}, {240, 240, 128}, {255, 240, 176}, {255, 240, 176}},
        {{192, 188, 164},
         {240, 190, 160},
         {192, 212, 176},
         {225, 190, 160},
         {225, 190, 160},
         {225, 190, 160}},
        {{32, 255, 255}, {0, 255, 255}, {32, 255, 255}, {255, 255, 255}, {192, 255, 255}, {0, 255, 255}},
        {{255, 155, 255}, {255, 16, 192}, {255, 24, 255}, {255, 224, 208}, {255, 224, 208}, {255, 224, 208}},
        {{16, 192, 255}, {255, 192, 255}, {16, 192, 255}, {255, 192, 255}, {128, 192, 255}, {128, 192, 255}},
        {{116, 255, 184}, {0, 255, 255}, {156, 255, 250}, {176, 240, 176}, {176, 240, 176}, {176, 240, 176}},
        {{255, 144, 0}, {255, 128, 0}, {255, 16, 0}, {255, 208, 160}, {255, 192, 64}, {255, 192, 64}},
    }};
    // Index 1 is scheme 2, the fallback: t = 7 reads row 6, while t = 0 or 8 reads row 1.
    return schemes[static_cast<std::size_t>(t >= 1 && t <= 7 ? t - 1 : 1)];
}

// The trailing blanks keep the end of the text apart from its beginning once the caption is
// rotated.
std::string optionsPageCaption(OptionsPage page) {
    switch (page) {
    case OptionsPage::Look:
        return cp("Оформлення ");
    case OptionsPage::Settings:
        return cp("Налашування ");
    case OptionsPage::Lists:
        break;
    }
    return cp("Списки     ");
}

std::vector<std::string> optionsCaptionFrames(const std::string& text) {
    std::vector<std::string> frames;
    std::string t = text;
    for (int i = 0; i < kOptionsCaptionTicks; ++i) {
        // The frame is stored before rotating, so the first one is the plain text: "abc" gives
        // "abc", "bca", "cab", "abc" and so on. Rotating bytes moves whole letters because
        // Windows-1251 uses one byte for each.
        frames.push_back(t);
        // With an empty text `begin() + 1` would pass the end; the frames are then all empty.
        if (!t.empty())
            std::rotate(t.begin(), t.begin() + 1, t.end());
    }
    return frames;
}

OptionsFolderChoices readOptionsFolderChoices(const fs::path& programFolder) {
    OptionsFolderChoices c;
    // The cut must equal the length of the ending: 4 for ".bmp", 3 for ".Db".
    c.screenPictures = namesEndingIn(resolvePath(programFolder, {"Decor", "Fon1"}), ".bmp", 4);
    c.questionPictures = namesEndingIn(resolvePath(programFolder, {"Decor", "Fon2"}), ".bmp", 4);
    for (const std::string& set : listTestSets(programFolder))
        c.testSets.push_back(cp(set));
    c.resultsFiles = namesEndingIn(resolvePath(programFolder, {"Rezult"}), ".Db", 3);
    return c;
}

std::optional<unsigned char> resultsFileKey(unsigned char code) {
    if (code == 8)
        return code;
    // Control characters, blanks and the characters a file name cannot hold on the machines the files
    // travel between.
    if (code < 8 || (code >= 9 && code <= 39) || code == 42 || code == 47 || code == 92 || code == 124 ||
        (code >= 58 && code <= 64))
        return std::nullopt;
    // The Cyrillic small і, typed where the Latin one was meant, would make two names for one file.
    if (code == 179)
        return static_cast<unsigned char>('i');
    return code;
}

OptionsModel::OptionsModel(fs::path programFolder)
    : programFolder_(std::move(programFolder)), lists_(programFolder_) {}

const std::vector<std::string>& OptionsModel::themes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ColourTheme& t : colourThemes())
            v.push_back(colourThemeName(t));
        return v;
    }();
    return names;
}

const std::vector<std::string>& OptionsModel::effects() {
    static const std::vector<std::string> names(transitionEffects().begin(), transitionEffects().end());
    return names;
}

void OptionsModel::create(const DesignSettings& design) {
    const int t = optionsThemeNumber(design.theme);
    themeNumber_ = t != 0 ? t : 2;
}

void OptionsModel::open(const DesignSettings& design, const OptionsFolderChoices& choices,
                        OptionsScreen screen) {
    lookOk_ = settingsOk_ = true;
    fullScreen_.enabled = true;
    page_ = OptionsPage::Settings;

    // A window that is scaled, or a screen no larger than the base layout, cannot be laid out otherwise:
    // the switches that would change it stay off.
    const bool fixedLayout = screen.screenWidth == 800 || !screen.uniformScaleIsOne;
    // Once `confirm` has set the lock, later openings keep this switch off and disabled. Otherwise
    // only `enabled` is set and the tick stays as the last opening left it.
    if (desktopLocked_ || fixedLayout)
        desktop_ = {false, false};
    else
        desktop_.enabled = true;
    proportional_.enabled = !fixedLayout;
    if (screen.screenWidth == 800)
        fullScreen_.enabled = false;

    fullScreen_.checked = design.fullScreen;
    // "Proportional" applies only to full screen, so it needs both a free layout and
    // `design.fullScreen` to be enabled here.
    if (!design.fullScreen)
        proportional_.enabled = false;
    proportional_.checked = design.proportional;
    clockBackground_.checked = design.clockBackground;
    // Clock background and clock colour exclude each other; if the design has both set, the
    // background wins and the colour is cleared and disabled.
    clockColour_ =
        design.clockBackground ? OptionsCheck{false, false} : OptionsCheck{design.clockColour, true};

    values_ = design;
    values_.clockColour = clockColour_.checked;
    // Without `classFromList` the design's class is not applied, and the list page keeps its
    // present choices.
    if (design.classFromList) {
        lists_.chooseClass(design.classNumber);
        lists_.chooseLetter(design.classLetter.empty() ? std::string(" ") : design.classLetter);
        lists_.chooseSubgroup(design.subgroup);
    }
    lists_.setClassFromList(design.classFromList);

    screenBackgrounds_ = choices.screenPictures;
    // Built-in names follow the pictures, so an empty picture folder still leaves something to
    // choose.
    for (const std::string& name : {backgroundGradient(), backgroundRolled(), backgroundTransparent()})
        screenBackgrounds_.push_back(name);
    questionBackgrounds_ = choices.questionPictures;
    for (const std::string& name : {backgroundTransparent(), backgroundParchment()})
        questionBackgrounds_.push_back(name);
    testSets_ = choices.testSets;
    resultsFiles_ = choices.resultsFiles;
}

// `entry` is a position, not a code: entry 3 stores code 2. Positions outside the table, such as
// -1, change nothing.
void OptionsModel::chooseColour(bool question, int entry) {
    const auto& entries = colourChooserEntries();
    if (entry < 0 || entry >= static_cast<int>(entries.size()))
        return;
    (question ? values_.questionColour : values_.answerColour) =
        entries[static_cast<std::size_t>(entry)].code;
}

void OptionsModel::toggleStyle(bool question) {
    bool& bold = question ? values_.questionBold : values_.answersBold;
    bold = !bold;
}

void OptionsModel::setFullScreen(bool on) {
    if (!fullScreen_.enabled)
        return;
    fullScreen_.checked = on;
    if (on) {
        proportional_.enabled = true;
    } else {
        // Switching full screen off also clears the "Proportional" tick; switching it on again
        // enables the box but does not bring the tick back.
        proportional_ = {false, false};
    }
}

void OptionsModel::setProportional(bool on) {
    if (proportional_.enabled)
        proportional_.checked = on;
}

void OptionsModel::setDesktop(bool on) {
    if (desktop_.enabled)
        desktop_.checked = on;
}

void OptionsModel::setClockBackground(bool on) {
    clockBackground_.checked = on;
    // The colour tick is cleared in both directions; turning the background off only makes it
    // available again.
    clockColour_ = {false, !on};
}

void OptionsModel::setClockColour(bool on) {
    if (clockColour_.enabled)
        clockColour_.checked = on;
}

void OptionsModel::setPointerSpeed(int speed) {
    values_.pointerSpeed = std::clamp(speed, 0, 3);
}

AddressKeyResult OptionsModel::addressKey(int box, unsigned char key) {
    box = std::clamp(box, 0, 3);
    std::string& text = values_.serverAddress[box];
    AddressKeyResult result{false, box};
    if (key == 8) {
        // Backspace only edits the box: moving on would leave the teacher deleting in the next one.
        if (!text.empty()) {
            text.pop_back();
            result.taken = true;
        }
        return result;
    }
    if (key < '0' || key > '9')
        return result;
    // Focus is decided on the length before the digit is added. With "19" in the box, "2" makes
    // "192" and moves on; a further digit is dropped but still moves the focus. Box 3 leads back
    // to box 0.
    if (text.size() >= 2)
        result.focus = (box + 1) % 4;
    if (text.size() < 3) {
        text.push_back(static_cast<char>(key));
        result.taken = true;
    }
    return result;
}

void OptionsModel::clearResultsFile() {
    const std::string& name = values_.resultsFile;
    if (name.empty())
        return;
    // The stored name is Windows-1251 and has to become UTF-8 for the path lookup.
    const auto path = resolvePath(programFolder_, {"REZULT", cp1251ToUtf8(name) + ".db"});
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec))
        return;
    // The name leaves the list only after the file is really gone; a failed removal keeps it
    // selectable. `values_.resultsFile` is left as it was.
    if (!fs::remove(*path, ec))
        return;
    resultsFiles_.erase(std::remove(resultsFiles_.begin(), resultsFiles_.end(), name), resultsFiles_.end());
}

bool OptionsModel::memoKey(unsigned char code) {
    // This test comes first, so without a chosen class even "+" does not enable the OK buttons.
    if (!isClassChosen(lists_))
        return false;
    if (code == '+') {
        lookOk_ = settingsOk_ = true;
        return false;
    }
    return true;
}

OptionsConfirmation OptionsModel::confirm() {
    OptionsConfirmation c;
    c.roundBackdrop = !proportional_.checked;
    // An enabled switch left off requests the lock once: disabling it here stops a second
    // confirmation from asking again. A switch that `open` disabled requests nothing.
    if (!desktop_.checked && desktop_.enabled) {
        c.lockDesktop = true;
        desktopLocked_ = true;
        desktop_.enabled = false;
    }

    // The class chosen on the list page must have a list to choose names from.
    const std::size_t row = lists_.findList(lists_.classText(), lists_.letter());
    // The list must be shown before the memo is read, as `memo` is what tells whether it has
    // names. An empty one drops the class, and this has to precede the copying into `c.design`
    // below.
    lists_.showList(row);
    if (lists_.memo().empty()) {
        lists_.setClassFromList(false);
        lists_.chooseClass(" ");
        lists_.chooseLetter(" ");
    }

    c.design = values_;
    // These fields overwrite what `values_` carried from `open`, since the setters changed only
    // the check boxes and `lists_`.
    c.design.fullScreen = fullScreen_.checked;
    c.design.proportional = proportional_.checked;
    c.design.clockBackground = clockBackground_.checked;
    c.design.clockColour = clockColour_.checked;
    c.design.classFromList = lists_.classFromList();
    c.design.classNumber = lists_.classText();
    c.design.classLetter = lists_.letter();
    c.design.subgroup = lists_.subgroup();

    // A theme without a number keeps the current scheme, unlike `create`, which falls back to 2.
    if (const int t = optionsThemeNumber(values_.theme); t != 0)
        themeNumber_ = t;
    return c;
}

// After a confirmation `saved` must be the confirmed design, or the page would return to the
// earlier class.
void OptionsModel::close(const DesignSettings& saved) {
    lookOk_ = true;
    lists_.chooseClass(saved.classNumber);
    lists_.chooseLetter(saved.classLetter);
    lists_.chooseSubgroup(saved.subgroup);
    lists_.showList(lists_.findList(saved.classNumber, saved.classLetter));
}

} // namespace zv
