#pragma once

#include "design/apply_design.h"

#include <memory>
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

class DecorateJob;

// The same decoration a part at a time (see DecorateJob): made from the design as it is at the start
// (its patterns drawn then), stepped, and put into a design by `finish`, which does what work is left.
class StripDecorationJob {
public:
    StripDecorationJob(const DesignPictures& d, const ScreenLayout& layout, std::string cp1251UserLine,
                       Random& random);
    ~StripDecorationJob();
    StripDecorationJob(const StripDecorationJob&) = delete;
    StripDecorationJob& operator=(const StripDecorationJob&) = delete;

    // One part of the work; true once both strips are made.
    bool step();
    // Sets d.topStripDecorated and d.bottomStripDecorated.
    void finish(DesignPictures& d);

private:
    ScreenScale scale_;
    std::string userLine_;
    std::unique_ptr<DecorateJob> top_, bottom_;
    QImage topPicture_, bottomPicture_;
};

} // namespace zv
