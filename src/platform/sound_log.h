#pragma once

#include "platform/sound_player.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zv {

// A player that writes down what it is asked instead of playing it (the replay of zevirud-tool, the
// tests): a wave by its name ("Next"), a tune by its file name and what it is told ("Start.Mid start",
// "Start.Mid stop"). The sound switch and the music flag behave as the program's player would with every
// file present.
class SoundLog : public SoundPlayer {
public:
    void playSound(const std::string& name) override {
        played.push_back(name);
        if (soundOn_)
            musicPlaying_ = false;
    }
    void playMusic(const std::string& name, bool start) override {
        played.push_back(name + (start ? ".Mid start" : ".Mid stop"));
        musicPlaying_ = start && soundOn_;
    }
    void setSoundOn(bool on) override { soundOn_ = on; }
    bool musicPlaying() const override { return musicPlaying_; }

    bool playedSound(const std::string& name) const {
        return std::find(played.begin(), played.end(), name) != played.end();
    }

    std::vector<std::string> played;

private:
    bool soundOn_ = true;
    bool musicPlaying_ = false;
};

} // namespace zv
