#pragma once

#include <string>

namespace zv {

// Sounds are asked for by the name of their event ("Start", "Next", "1" to "12", ...); the player looks
// the file up in the Sound folder. Playing never blocks and is silent where there is no audio device.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::string& name) = 0;
    virtual void stop() = 0;
};

} // namespace zv
