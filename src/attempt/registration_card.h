#pragma once

#include "attempt/pupil_card.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

// The class list a teacher prepared for list mode: the pupil only picks a name; the class is fixed.
// Texts are Windows-1251.
struct CardList {
    int classNumber = 0;
    std::string letter;             // empty when the list has none
    std::vector<std::string> names; // in list order, no empty entries
};

// The registration card's fields and their rules, whatever shows them (the main window, a replayed
// script). Every choice lands in the pupil's card at once, so the results carry what the card shows.
class RegistrationCard {
public:
    // The class drop-down's items "1" to "12" and the letter drop-down's "А" to "Д" and the blank, in
    // their order (Windows-1251).
    static const std::vector<std::string>& classItems();
    static const std::vector<std::string>& letterItems();

    explicit RegistrationCard(PupilCard& card) : card_(card) {}

    // The card is laid out afresh: every field cleared; with a list of names, list mode with the list's
    // class and letter fixed, else free mode.
    void show(std::optional<CardList> list);
    bool listMode() const { return list_.has_value(); }
    const std::vector<std::string>& listNames() const;

    // Free mode: one typed byte at the end of the name (the entry's rules refuse it or change it);
    // Backspace takes the last character away. False when nothing changed.
    bool nameTyped(char c);
    bool backspace();
    // Free mode: the entry's whole text as it now stands (the window's line edits in place).
    void nameChanged(std::string text);
    // The class item ("1" to "12") and the letter item ("А" to "Д" or " "); refused in list mode and for
    // a text that is no item.
    bool classChosen(const std::string& item);
    bool letterChosen(const std::string& item);
    // List mode: entry n (from 1) of the list.
    bool listNameChosen(int n);

    // What the displays show.
    const std::string& nameText() const { return nameText_; }
    const std::string& classDisplay() const { return classDisplay_; }
    const std::string& letterDisplay() const { return letterDisplay_; }
    // The card allows the start.
    bool complete() const { return complete_; }
    // The name was changed at least once since the card was shown (it is no longer pending).
    bool changed() const { return changed_; }

private:
    void nameSet();

    PupilCard& card_;
    std::optional<CardList> list_;
    std::string nameText_;
    std::string classDisplay_;
    std::string letterDisplay_;
    bool complete_ = false;
    bool changed_ = false;
};

} // namespace zv
