#pragma once

#include "design/apply_design.h"

#include <string>
#include <string_view>

namespace zv {

class Random;

// The bottom strip greets the pupil only while the user line leaves room for it (under 80 characters).
inline constexpr std::size_t kGreetingRoomChars = 80;
inline bool greetingShown(std::string_view cp1251UserLine) {
    return cp1251UserLine.size() < kGreetingRoomChars;
}

// The decorated strips of a completed design: the top strip with a wave along its bottom, and, when the
// bottom strip is shown, the bottom strip with a wave along its top carrying "Користувач:", the user line
// (Windows-1251) and, when there is room, "Бажаємо успіхів!". With a colour theme the theme's strip
// pattern shows, washed, on the wave's inner side. Sets d.topStripDecorated and d.bottomStripDecorated.
// A design not yet completed has no strip patterns: they are then made for the decoration only (textured
// ones draw their noise from `random`) and not kept, so that the start screen holds no more than it shows.
void decorateStrips(DesignPictures& d, const ScreenLayout& layout, const std::string& cp1251UserLine,
                    Random& random);

} // namespace zv
