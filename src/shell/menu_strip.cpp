/*
 * Holds the menu strip's state as plain data, without drawing: a state and a pressed flag per
 * title, plus the result count. Pointer reports move the highlight that clickActs reads, so one
 * must precede a click. Pressed flags change independently of the highlight.
 */
#include "shell/menu_strip.h"

namespace zv {

std::string menuTitleCaption(MenuTitle title) {
    switch (title) {
    case MenuTitle::Test:
        return "Тест";
    case MenuTitle::Settings:
        return "Установки";
    case MenuTitle::Results:
        return "Результат";
    case MenuTitle::Design:
        return "Оформлення";
    case MenuTitle::Exit:
        return "Вихід";
    case MenuTitle::Help:
        return "?";
    }
    return {};
}

MenuStrip::MenuStrip() {
    // After start-up only "Вихід" and "?" can be used; the title animation enables the rest.
    states_.fill(MenuTitleState::Disabled);
    setState(MenuTitle::Exit, MenuTitleState::Normal);
    setState(MenuTitle::Help, MenuTitleState::Normal);
}

void MenuStrip::pressOnly(MenuTitle t) {
    pressed_.fill(false);
    setPressed(t, true);
}

std::string MenuStrip::caption(MenuTitle t) const {
    if (t == MenuTitle::Results && resultCount_ > 0)
        return menuTitleCaption(t) + " " + std::to_string(resultCount_);
    return menuTitleCaption(t);
}

void MenuStrip::setResultCount(int count) {
    // Negative counts become 0, which caption shows as the bare title.
    resultCount_ = count > 0 ? count : 0;
}

int MenuStrip::resultCount() const {
    return resultCount_;
}

void MenuStrip::pointerOver(MenuTitle t, bool taskRunning) {
    // Returning before the loop keeps an existing highlight: with Design highlighted, moving over
    // Test during a task leaves Design clickable.
    if (taskRunning && (t == MenuTitle::Test || t == MenuTitle::Settings || t == MenuTitle::Results))
        return;
    for (int i = 0; i < kMenuTitleCount; ++i)
        if (states_[i] != MenuTitleState::Disabled)
            states_[i] = MenuTitleState::Normal;
    // A disabled title under the pointer still clears the others' highlight, so no title is left
    // highlighted.
    if (state(t) != MenuTitleState::Disabled)
        setState(t, MenuTitleState::Highlighted);
}

bool MenuStrip::anyHighlighted(MenuTitle* which) const {
    for (int i = 0; i < kMenuTitleCount; ++i)
        if (states_[i] == MenuTitleState::Highlighted) {
            // `which` may be null, and stays unwritten when nothing is highlighted.
            if (which)
                *which = static_cast<MenuTitle>(i);
            return true;
        }
    return false;
}

} // namespace zv
