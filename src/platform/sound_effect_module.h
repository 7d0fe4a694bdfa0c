#pragma once

#include <QString>

namespace zv {

// One wave sound played asynchronously: what the sound module (zevirud_sound) gives the program. The module
// holds all of Qt Multimedia, so that its libraries (and the audio system's) are loaded when the first sound
// is played, not at start.
class SoundEffect {
public:
    virtual ~SoundEffect() = default;
    // Stops what is playing and plays `file`.
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;
};

// The name of the module's one entry: `SoundEffect* zvMakeSoundEffect()`.
inline constexpr char kMakeSoundEffect[] = "zvMakeSoundEffect";

} // namespace zv
