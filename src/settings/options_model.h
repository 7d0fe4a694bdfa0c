#pragma once

#include "design/design_settings.h"
#include "screen/rgb.h"
#include "settings/class_lists.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The options dialog "Оформлення" as a state machine: what its controls hold while it is open, which of
// them are enabled, what each key and click does to them and what its OK saves. The widgets show this
// model and pass their events to it. Texts are Windows-1251 bytes, as in the design file.

enum class OptionsPage { Look, Settings, Lists };

// A check box of the dialog.
struct OptionsCheck {
    bool checked = false;
    bool enabled = true;
    bool operator==(const OptionsCheck&) const = default;
};

// One entry of a colour chooser: the code the design file keeps and the colour the swatch shows.
struct ColourChooserEntry {
    int code = 0;
    Rgb colour;
};
// The eight entries in the chooser's order.
const std::array<ColourChooserEntry, 8>& colourChooserEntries();
// The entry that selects `code`; nothing for a code outside 0 to 7.
std::optional<int> colourChooserEntryOf(int code);

// The dialog's own colour scheme (1 to 7) for a theme name: 0 for a name that has none ("Прозорий", an
// unknown name). The dialog starts with 2 for such a name and keeps its scheme after a confirmation.
int optionsThemeNumber(std::string_view themeName);

struct OptionsColours {
    Rgb dialog, tabStrip, selectedTab, otherTabs, memo, dropDowns;
};
// The colours of scheme `t` (1 to 7; any other number gives scheme 2).
const OptionsColours& optionsColours(int t);

// The page's text in the dialog's caption animation (Windows-1251): "Оформлення ", "Налашування ",
// "Списки     ".
std::string optionsPageCaption(OptionsPage page);
// The caption after each of the animation's 12 ticks: the text, then the text rotated left by one
// character per tick.
std::vector<std::string> optionsCaptionFrames(const std::string& text);
inline constexpr int kOptionsCaptionTicks = 12;
inline constexpr int kOptionsCaptionIntervalMs = 200;

// What the program folder offers the drop-downs (Windows-1251 names, in listing order). A missing folder
// gives an empty list; the built-in names are added by the model.
struct OptionsFolderChoices {
    std::vector<std::string> screenPictures;   // Decor\Fon1\*.bmp, without the extension
    std::vector<std::string> questionPictures; // Decor\Fon2\*.bmp, without the extension
    std::vector<std::string> testSets;         // the folders of Base_I not starting with "."
    std::vector<std::string> resultsFiles;     // Rezult\*.Db, without the last three characters
};
OptionsFolderChoices readOptionsFolderChoices(const std::filesystem::path& programFolder);

// The screen the dialog is opened on.
struct OptionsScreen {
    int screenWidth = 1024;
    bool uniformScaleIsOne = true; // u == 1
};

// How a key into one of the four address boxes is handled.
struct AddressKeyResult {
    bool taken = false; // the box's text changed
    int focus = 0;      // the box (0 to 3) that has the focus afterwards
};

// The bytes the "Файл результатів" box refuses or changes: nothing when refused, else the byte to
// insert (the Cyrillic small і becomes the Latin i). Backspace (8) is passed on.
std::optional<unsigned char> resultsFileKey(unsigned char code);
inline constexpr std::size_t kResultsFileNameMax = 29;

// What a confirmation asks of the window besides saving the design.
struct OptionsConfirmation {
    DesignSettings design; // what the design file is to hold
    bool roundBackdrop = false; // "Пропорційно" is off: the backdrop gets the frame colour and round corners
    bool lockDesktop = false; // the desktop lock is set now (it lasts until the program ends)
};

class OptionsModel {
public:
    explicit OptionsModel(std::filesystem::path programFolder);

    // The dialog is created at start: its colour scheme comes from the theme.
    void create(const DesignSettings& design);
    // `openOptions`: the controls take the design's values and the folders' lists.
    void open(const DesignSettings& design, const OptionsFolderChoices& choices, OptionsScreen screen);
    void selectPage(OptionsPage page) { page_ = page; }
    OptionsPage page() const { return page_; }

    // The drop-downs' lists.
    const std::vector<std::string>& screenBackgrounds() const { return screenBackgrounds_; }
    const std::vector<std::string>& questionBackgrounds() const { return questionBackgrounds_; }
    static const std::vector<std::string>& themes();
    static const std::vector<std::string>& effects();
    const std::vector<std::string>& testSets() const { return testSets_; }
    const std::vector<std::string>& resultsFiles() const { return resultsFiles_; }

    // The values of the drop-downs, colour choosers, style buttons, address boxes and slider.
    DesignSettings& values() { return values_; }
    const DesignSettings& values() const { return values_; }

    // Colour chooser entry chosen (0 to 7) for the question (true) or the answers (false).
    void chooseColour(bool question, int entry);
    void toggleStyle(bool question);

    // The check boxes.
    const OptionsCheck& fullScreen() const { return fullScreen_; }
    const OptionsCheck& proportional() const { return proportional_; }
    const OptionsCheck& desktop() const { return desktop_; }
    const OptionsCheck& clockBackground() const { return clockBackground_; }
    const OptionsCheck& clockColour() const { return clockColour_; }
    void setFullScreen(bool on);
    void setProportional(bool on);
    void setDesktop(bool on);
    void setClockBackground(bool on);
    void setClockColour(bool on);
    // "Сервер", "Клавіатура", "Звук", "За списком" have no rules of their own.
    void setSendToServer(bool on) { values_.sendToServer = on; }
    void setKeyboard(bool on) { values_.keyboard = on; }
    void setSound(bool on) { values_.sound = on; }
    // "За списком" is kept by the list page, whose delete switches it off.
    void setClassFromList(bool on) { lists_.setClassFromList(on); }
    bool classFromList() const { return lists_.classFromList(); }
    void setPointerSpeed(int speed);

    // A key (a digit or Backspace, 8) pressed in address box `box` (0 to 3).
    AddressKeyResult addressKey(int box, unsigned char key);
    void setResultsFile(std::string name) { values_.resultsFile = std::move(name); }
    // "Очистити": deletes REZULT\<name>.db when it exists and takes the name out of the list.
    void clearResultsFile();

    // The "Списки" page.
    ClassListsPage& lists() { return lists_; }
    const ClassListsPage& lists() const { return lists_; }
    // The names memo takes a key: "+" is swallowed and enables both OK buttons; while no class is chosen
    // nothing is taken. True when the key goes into the memo.
    bool memoKey(unsigned char code);

    bool okEnabled(OptionsPage page) const { return page == OptionsPage::Look ? lookOk_ : settingsOk_; }

    // `confirmOptions`: what is to be saved and done; afterwards the scheme follows the chosen theme.
    OptionsConfirmation confirm();
    // `closeOptions` (also after OK): the page's choices go back to the saved class, letter and subgroup.
    void close(const DesignSettings& saved);

    int themeNumber() const { return themeNumber_; }
    bool desktopLocked() const { return desktopLocked_; }

private:
    std::filesystem::path programFolder_;
    OptionsPage page_ = OptionsPage::Settings;
    std::vector<std::string> screenBackgrounds_, questionBackgrounds_, testSets_, resultsFiles_;
    DesignSettings values_;
    OptionsCheck fullScreen_, proportional_, desktop_{true, true}, clockBackground_, clockColour_;
    ClassListsPage lists_;
    bool lookOk_ = true;
    bool settingsOk_ = true;
    int themeNumber_ = 2;
    bool desktopLocked_ = false;
};

} // namespace zv
