#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

// The design choices of the installation, kept in decor\decorI.ini. Texts are Windows-1251 bytes, as
// in the file. The defaults are the values the program starts with before the file is read; an entry
// missing from the file keeps the value the field already has.
struct DesignSettings {
    std::string testSet;            // chosen test set; the shell fills in the last folder of Base_I
    std::string screenBackground;   // "Накат"
    std::string questionBackground; // "Пергамент"
    std::string answersBackground;  // "Пергамент"
    std::string theme;              // "Гарбуз"
    bool clockBackground = false;
    bool clockColour = false;
    std::string effect; // "Відрив"
    bool sound = false;
    int pointerSpeed = 1; // 0 to 3
    bool keyboard = false;
    int questionColour = 0; // index into the text palette
    int answerColour = 0;
    std::string resultsFile; // general result file, without ".Db"
    bool fullScreen = true;
    bool proportional = false;
    bool questionBold = false;
    bool answersBold = false;
    std::string serverAddress[4];
    bool sendToServer = false;
    bool classFromList = false;
    std::string classNumber;
    std::string classLetter;
    std::string subgroup;
    // The installation's three-character code in the general result file and the journal message.
    std::string siteCode = "001";

    DesignSettings();
    bool operator==(const DesignSettings&) const = default;
};

// Reads the INI text of a design file into `settings`. Sections and keys are matched without regard to
// letter case (Latin and Cyrillic); a missing section or key, or a value that is not a number where a
// number is due, leaves the field as it was. The screen background is taken only at start-up (atStart).
void readDesign(std::string_view iniBytes, DesignSettings& settings, bool atStart);

// The INI text of a design file: the sections in their fixed order, flags as "1" or "0", lines ending
// in CR LF.
std::string formatDesign(const DesignSettings& settings);

// The design file decor\decorI.ini of a program folder (the folders resolved without regard to case;
// the result names the file even when it does not exist yet).
std::filesystem::path designFilePath(const std::filesystem::path& programDir);

// Reads the program folder's design file into `settings`; false (and nothing changed) when the file is
// missing or unreadable.
bool loadDesign(const std::filesystem::path& programDir, DesignSettings& settings, bool atStart);

// Writes the design file atomically, creating the decor folder when it is missing. On failure returns
// false with the system's message in `error`; the old file is then left as it was.
bool saveDesign(const std::filesystem::path& programDir, const DesignSettings& settings, std::string* error);

// Creates Decor, Decor\Fon1 and Decor\Fon2 where they are missing (existing folders are used in whatever
// letter case they have). False with a message when a folder cannot be created.
bool createDesignFolders(const std::filesystem::path& programDir, std::string* error);

// The font size of the main window's class list after the design is read: 12 × u when the class is
// chosen from the list, else 14 × u.
int classListFontSize(const DesignSettings& settings, double u);

} // namespace zv
