#pragma once

#include "platform/sound_player.h"

#include <filesystem>
#include <memory>

class QSoundEffect;

namespace zv {

// Plays the program's sounds from the Sound folder of the program folder: "<name>.wav" through Qt
// Multimedia, found case-insensitively. A sound without its file, a tune (".Mid") and a machine without an
// audio device are silent. A new sound stops the one still playing, as one media player would.
class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(std::filesystem::path programFolder);
    ~QtSoundPlayer() override;

    void play(const std::string& name) override;
    void stop() override;

    // The file `play(name)` would play, or an empty path when that sound is silent.
    std::filesystem::path soundFile(const std::string& name) const;

private:
    std::filesystem::path programFolder_;
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace zv
