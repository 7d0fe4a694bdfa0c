/*
 * Keeps the entry text, the displays and the caller's pupil card in step while the card is filled
 * in. `show` starts a card and settles the mode by keeping or dropping the list; the handlers then
 * test that mode first and refuse input belonging to the other one. Free-mode name edits end in
 * `nameSet`, while a pick from the list sets the same fields by its own rule.
 */
#include "attempt/registration_card.h"

#include "attempt/card_name.h"

#include <algorithm>

namespace zv {

const std::vector<std::string>& RegistrationCard::classItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 12; ++n)
            v.push_back(std::to_string(n));
        return v;
    }();
    return items;
}

const std::vector<std::string>& RegistrationCard::letterItems() {
    // "А" to "Д" in Windows-1251, then the blank that leaves the class without a letter.
    static const std::vector<std::string> items{"\xC0", "\xC1", "\xC2", "\xC3", "\xC4", " "};
    return items;
}

const std::vector<std::string>& RegistrationCard::listNames() const {
    static const std::vector<std::string> none;
    return list_ ? list_->names : none;
}

void RegistrationCard::show(std::optional<CardList> list) {
    list_ = std::move(list);
    // A list without names falls back to free mode, since in list mode there would be nothing to
    // pick and the card could not be completed.
    if (list_ && list_->names.empty())
        list_.reset();
    nameText_.clear();
    classDisplay_.clear();
    letterDisplay_.clear();
    complete_ = changed_ = false;
    card_.name.clear();
    card_.classNumber = 0;
    card_.classLetter.clear();
    if (list_) {
        // The list's class stands on the card and goes to the results whichever name is picked.
        card_.classNumber = list_->classNumber;
        card_.classLetter = list_->letter == " " ? std::string() : list_->letter;
        // A class number of 0 or less leaves the display empty, while the card keeps the number as
        // given.
        classDisplay_ = list_->classNumber > 0 ? std::to_string(list_->classNumber) : std::string();
        letterDisplay_ = card_.classLetter;
    }
}

// Completeness is worked out anew after an edit, so taking a name from four characters back to
// three makes the card incomplete again.
void RegistrationCard::nameSet() {
    changed_ = true;
    complete_ = cardNameComplete(nameText_);
    card_.name = nameText_;
}

bool RegistrationCard::nameTyped(char c) {
    if (listMode())
        return false;
    const auto added = cardNameKey(nameText_, c);
    if (!added)
        return false;
    nameText_ += *added;
    nameSet();
    return true;
}

bool RegistrationCard::backspace() {
    if (listMode() || nameText_.empty())
        return false;
    nameText_.pop_back();
    nameSet();
    return true;
}

void RegistrationCard::nameChanged(std::string text) {
    if (listMode())
        return;
    nameText_ = std::move(text);
    nameSet();
}

bool RegistrationCard::classChosen(const std::string& item) {
    const auto& items = classItems();
    if (listMode() || std::find(items.begin(), items.end(), item) == items.end())
        return false;
    classDisplay_ = item;
    // `std::stoi` cannot fail here, because the item has just been found among "1" to "12".
    card_.classNumber = std::stoi(item);
    return true;
}

bool RegistrationCard::letterChosen(const std::string& item) {
    const auto& items = letterItems();
    if (listMode() || std::find(items.begin(), items.end(), item) == items.end())
        return false;
    letterDisplay_ = item == " " ? std::string() : item;
    card_.classLetter = letterDisplay_;
    return true;
}

bool RegistrationCard::listNameChosen(int n) {
    if (!listMode() || n < 1 || n > static_cast<int>(list_->names.size()))
        return false;
    const std::string& entry = list_->names[static_cast<std::size_t>(n - 1)];
    nameText_ = entry;
    changed_ = true;
    // The length tested is that of the full entry, not of the short form. An entry of three bytes
    // still shows as the name text, but the card's name is left empty and so does not count as
    // registered.
    complete_ = entry.size() > 3;
    card_.name = complete_ ? shortListName(entry) : std::string();
    return true;
}

} // namespace zv
