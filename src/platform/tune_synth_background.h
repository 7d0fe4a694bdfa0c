#pragma once

#include "platform/tune_player_module.h"

#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace zv {

// The synthesizer made on a thread of its own while the audio stream opens, so that neither waits for
// the other: making it (its module's libraries loaded, the sound font's structure read) takes longer
// than opening the stream. Given the tune that will be asked for first, the thread also starts it and
// renders its first frames, so that the first buffer is ready as soon as the stream is.
//
// Every call waits for the thread first; they are made on one thread (the sound thread), which takes
// the synthesizer over once it is made.
class BackgroundTunePlayer : public TunePlayer {
public:
    using Make = std::function<std::unique_ptr<TunePlayer>()>;
    // Loads the synthesizer's libraries and says how to make it.
    using Load = std::function<Make()>;
    // How much of the first tune is rendered ahead: what the stream is first filled with.
    static constexpr int kAheadFrames = 2205;

    BackgroundTunePlayer(Load load, std::filesystem::path firstTune = {});
    ~BackgroundTunePlayer() override;
    BackgroundTunePlayer(const BackgroundTunePlayer&) = delete;
    BackgroundTunePlayer& operator=(const BackgroundTunePlayer&) = delete;

    // Waits until the synthesizer's libraries are loaded. The system loads libraries one at a time, so
    // whoever loads others meanwhile holds the synthesizer up, and the synthesizer takes the longest.
    void waitForLibraries();

    bool ready() const override;
    // The first tune, started before anything was rendered, begins with the frames rendered ahead.
    bool start(const std::filesystem::path& midiFile) override;
    void stop() override;
    int render(std::int16_t* out, int frames) override;

private:
    void wait() const;

    std::filesystem::path firstTune_;
    std::latch librariesLoaded_{1};
    mutable std::thread worker_;
    // Written by the worker until it ends, then by the caller's thread only.
    std::unique_ptr<TunePlayer> synth_;
    std::vector<std::int16_t> ahead_; // the first tune's first frames
    bool aheadKept_ = false;          // ahead_ waits for the first tune to be started
    std::size_t at_ = 0;              // samples of ahead_ already played
};

// Loads the synthesizer's module (libzevirud_synth.so); what makes a synthesizer from it, or an empty
// function without the module.
BackgroundTunePlayer::Make loadTunePlayerModule();
// The synthesizer from its module; null without the module.
std::unique_ptr<TunePlayer> loadTunePlayer();

} // namespace zv
