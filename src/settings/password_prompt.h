#pragma once

#include <functional>
#include <string>

namespace zv {

// What the settings password is asked for.
enum class PasswordPurpose {
    ClearResults,  // "Очистка "
    Monitoring,    // "Моніторинг"
    ReviewDiagram, // the chart of the result under review (Insert)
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

} // namespace zv
