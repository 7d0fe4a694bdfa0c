#pragma once

#include "platform/sound_player.h"

#include <filesystem>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace zv {

class SoundEffect;

// Plays the program's sounds from the Sound folder of the program folder: "<name>.wav" through Qt
// Multimedia, found case-insensitively. A sound without its file, a tune (".Mid") and a machine without an
// audio device are silent. A new sound stops the one still playing, as one media player would.
//
// The sounds play on a thread of their own, made with the first sound that has a file: there the sound
// module is loaded and the effect made, so that neither the start of the program nor a handler of the
// window waits for the audio system.
class QtSoundPlayer : public SoundPlayer {
public:
    explicit QtSoundPlayer(std::filesystem::path programFolder);
    ~QtSoundPlayer() override;

    void play(const std::string& name) override;
    void stop() override;

    // The file `play(name)` would play, or an empty path when that sound is silent.
    std::filesystem::path soundFile(const std::string& name) const;
    // Whether the sound thread has been started (a sound with a file was asked for).
    bool started() const { return thread_ != nullptr; }

private:
    void post(std::function<void()> job);

    std::filesystem::path programFolder_;
    std::unique_ptr<QThread> thread_;
    QObject* worker_ = nullptr;     // lives in thread_; its jobs run there
    SoundEffect* effect_ = nullptr; // made and used on thread_ only; null where the module is missing
};

} // namespace zv
