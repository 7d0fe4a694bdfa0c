#include "platform/tune_synth_background.h"

#include "platform/program_module.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zv {

BackgroundTunePlayer::BackgroundTunePlayer(Load load, std::filesystem::path firstTune)
    : firstTune_(std::move(firstTune)) {
    worker_ = std::thread([this, load = std::move(load)] {
        const Make make = load();
        librariesLoaded_.count_down();
        synth_ = make ? make() : nullptr;
        if (!synth_ || !synth_->ready() || firstTune_.empty() || !synth_->start(firstTune_))
            return;
        // Starting the tune reads its instruments' samples from the font, and the first frames are
        // where that shows; they are made here rather than when the stream asks for them.
        ahead_.resize(2 * static_cast<std::size_t>(kAheadFrames));
        const int got = synth_->render(ahead_.data(), kAheadFrames);
        ahead_.resize(2 * static_cast<std::size_t>(got));
        aheadKept_ = got > 0;
    });
}

BackgroundTunePlayer::~BackgroundTunePlayer() {
    wait();
}

void BackgroundTunePlayer::waitForLibraries() {
    librariesLoaded_.wait();
}

void BackgroundTunePlayer::wait() const {
    if (worker_.joinable())
        worker_.join();
}

bool BackgroundTunePlayer::ready() const {
    wait();
    return synth_ && synth_->ready();
}

bool BackgroundTunePlayer::start(const std::filesystem::path& midiFile) {
    wait();
    at_ = 0;
    if (aheadKept_ && midiFile == firstTune_) {
        // The synthesizer stands right after the frames kept: the tune goes on from there.
        aheadKept_ = false;
        return true;
    }
    aheadKept_ = false;
    ahead_.clear();
    return synth_ && synth_->start(midiFile);
}

void BackgroundTunePlayer::stop() {
    wait();
    // Until the first tune is started nothing has been heard of it, so there is nothing to stop, and
    // what was rendered ahead stays for it.
    if (aheadKept_ || !synth_)
        return;
    ahead_.clear();
    at_ = 0;
    synth_->stop();
}

int BackgroundTunePlayer::render(std::int16_t* out, int frames) {
    wait();
    if (aheadKept_ || !synth_ || frames <= 0)
        return 0;
    const int kept = static_cast<int>(std::min<std::size_t>(frames, (ahead_.size() - at_) / 2));
    if (kept > 0) {
        std::memcpy(out, ahead_.data() + at_, static_cast<std::size_t>(kept) * 2 * sizeof(std::int16_t));
        at_ += 2 * static_cast<std::size_t>(kept);
        if (at_ == ahead_.size()) {
            ahead_ = {};
            at_ = 0;
        }
    }
    if (kept == frames)
        return kept;
    return kept + synth_->render(out + 2 * kept, frames - kept);
}

BackgroundTunePlayer::Make loadTunePlayerModule() {
    using MakeTunePlayer = TunePlayer* (*)();
    const auto make = reinterpret_cast<MakeTunePlayer>(loadProgramModule(
        programModuleFiles(QStringLiteral(ZV_SYNTH_MODULE), QStringLiteral(ZV_SYNTH_MODULE_NAME)),
        kMakeTunePlayer));
    if (!make)
        return {};
    return [make] { return std::unique_ptr<TunePlayer>(make()); };
}

std::unique_ptr<TunePlayer> loadTunePlayer() {
    const auto make = loadTunePlayerModule();
    return make ? make() : nullptr;
}

} // namespace zv
