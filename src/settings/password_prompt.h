#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace zv {

// What the settings password is asked for.
enum class PasswordPurpose {
    SettingsDialog,   // the title "Установки"
    DeleteResults,    // "Очистка "
    MonitoringCharts, // "Моніторинг"
    ReviewDiagram,    // the chart of the result under review (Insert)
};

// The prompt for the test's settings password on the main window. A wrong password leaves the prompt
// open, with no limit on tries; the right one closes it and runs `onCorrect` once.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    virtual void ask(PasswordPurpose purpose, std::function<void()> onCorrect) = 0;
    // Puts the prompt away without running anything.
    virtual void hide() = 0;
};

// Whether `typed` is the password `password`: the whole text a decimal number of that value.
bool passwordMatches(const std::string& typed, int password);

// The digits typed into the prompt so far. A digit is taken while fewer than five were typed; Backspace
// ('\b') empties the entry, and so does any other character or a sixth digit, so that a wrong guess never
// lingers half-typed.
class PasswordEntry {
public:
    static constexpr std::size_t kMaxDigits = 5;

    void clear() { typed_.clear(); }
    void key(char c);
    const std::string& typed() const { return typed_; }
    // The comparison runs after every change: a password shorter than five digits is taken as soon as its
    // digits are typed.
    bool matches(int password) const { return passwordMatches(typed_, password); }

private:
    std::string typed_;
};

} // namespace zv
