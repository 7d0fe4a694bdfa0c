#pragma once

#include <array>
#include <string>

namespace zv {

// The six titles of the menu strip, in their order on screen.
enum class MenuTitle { Test, Settings, Results, Design, Exit, Help };
inline constexpr int kMenuTitleCount = 6;

// Navy, blue and gray titles. A click acts only on a highlighted title, which is how disabled titles are
// inert.
enum class MenuTitleState { Disabled, Normal, Highlighted };

// The captions (UTF-8) a title starts with.
std::string menuTitleCaption(MenuTitle title);

// The strip's model: each title's state, whether it is shown pressed (its yellow background), and the
// caption of "Результат", which carries the number of result files of the open test.
class MenuStrip {
public:
    MenuStrip();

    MenuTitleState state(MenuTitle t) const { return states_[index(t)]; }
    void setState(MenuTitle t, MenuTitleState s) { states_[index(t)] = s; }
    bool pressed(MenuTitle t) const { return pressed_[index(t)]; }
    void setPressed(MenuTitle t, bool p) { pressed_[index(t)] = p; }
    // Shows `t` pressed and releases every other title.
    void pressOnly(MenuTitle t);

    std::string caption(MenuTitle t) const;
    // "Результат " and the count when there are result files, otherwise the bare "Результат".
    void setResultCount(int count);
    // The number read back from the results caption (the characters from the eleventh on), 0 without one.
    int resultCount() const;
    bool resultsCarryCount() const { return resultCount_ > 0; }

    // The pointer moved over a title. While a task is worked on, "Тест", "Установки" and "Результат"
    // ignore the pointer. Otherwise every other non-disabled title becomes normal and the title under
    // the pointer highlighted unless disabled. Moving over the rest of the window changes nothing, so a
    // title stays highlighted after the pointer left it.
    void pointerOver(MenuTitle t, bool taskRunning);

    // Whether a click on `t` acts.
    bool clickActs(MenuTitle t) const { return state(t) == MenuTitleState::Highlighted; }

    // The title that is highlighted, if any (at most one is).
    bool anyHighlighted(MenuTitle* which) const;

private:
    static int index(MenuTitle t) { return static_cast<int>(t); }
    std::array<MenuTitleState, kMenuTitleCount> states_{};
    std::array<bool, kMenuTitleCount> pressed_{};
    int resultCount_ = 0;
};

} // namespace zv
