#include "platform/sound_effect_module.h"

#include "platform/tune_synth.h"
#include "platform/tune_synth_background.h"
#include "platform/wave_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zv {

namespace {

std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

constexpr int kRate = TuneSynth::kSampleRate;
constexpr int kFrameBytes = 4; // two 16-bit channels
// How often the stream is topped up, and how far ahead it is filled: short enough that a new sound
// replaces the old one at once, long enough that a busy machine does not starve it.
constexpr int kFeedMs = 10;
constexpr int kAheadBytes = kRate * kFrameBytes / 20;

// What the one audio stream plays: a wave's samples or the tune's next frames. A new sound replaces the
// old one from the next frames on.
class SoundSource {
public:
    void playWave(std::vector<std::int16_t> samples) {
        clear();
        wave_ = std::move(samples);
    }
    void playTune(TunePlayer& synth) {
        clear();
        tune_ = &synth;
    }
    void clear() {
        wave_.clear();
        at_ = 0;
        tune_ = nullptr;
    }
    // Up to `frames` frames into `out`; 0 once the sound has ended.
    int read(std::int16_t* out, int frames) {
        if (tune_) {
            const int got = tune_->render(out, frames);
            if (got == 0)
                tune_ = nullptr;
            return got;
        }
        const int got = static_cast<int>(std::min<std::size_t>(frames, (wave_.size() - at_) / 2));
        std::memcpy(out, wave_.data() + at_, static_cast<std::size_t>(got) * kFrameBytes);
        at_ += static_cast<std::size_t>(got) * 2;
        return got;
    }

private:
    std::vector<std::int16_t> wave_;
    std::size_t at_ = 0;
    TunePlayer* tune_ = nullptr;
};

// One audio stream for the whole run (44.1 kHz stereo), opened with the first sound: every wave is
// brought to its format and the tune is rendered in it. The engine writes into the stream itself, a
// little ahead of the device, on a timer of the sound thread while something plays. The stream is never
// closed while the program runs, so a new sound never waits for a stream to be made, and no stream is
// torn down while the sound server may still be busy with it.
class QtSoundEngine : public SoundEngine {
public:
    QtSoundEngine() {
        feeder_.setInterval(kFeedMs);
        QObject::connect(&feeder_, &QTimer::timeout, [this] { feed(); });
    }
    ~QtSoundEngine() override {
        feeder_.stop();
        if (sink_)
            sink_->stop();
    }

    void playWave(const QString& file) override {
        stop();
        const auto pcm = readWave(toPath(file));
        if (!pcm || !openStream())
            return;
        source_.playWave(toStereo(*pcm, kRate).samples);
        begin();
    }

    void playTune(const QString& file) override {
        stop();
        if (!openStream() || !makeSynth() || !synth_->start(toPath(file)))
            return;
        source_.playTune(*synth_);
        begin();
    }

    void stop() override {
        feeder_.stop();
        source_.clear();
        if (synth_)
            synth_->stop();
    }

    void warmUp(TunePlayer* synth) override {
        std::unique_ptr<TunePlayer> given(synth);
        if (given && !synthTried_) {
            synthTried_ = true;
            synth_ = std::move(given);
        }
        // The stream opens while the synthesizer is being made.
        if (!openStream()) {
            synth_.reset(); // nothing to play a tune on
            return;
        }
        if (!synth_)
            makeSynth();
    }

    void setFirstBufferObserver(std::function<void()> observer) override { observer_ = std::move(observer); }

private:
    // The system's audio output; false (no sound) on a machine without one.
    bool openStream() {
        if (sink_)
            return out_ != nullptr;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(kRate);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->setBufferSize(2 * kAheadBytes);
        out_ = sink_->start();
        return out_ != nullptr;
    }
    void begin() {
        // What the device still holds of the old sound is dropped, so that the new one starts now; the
        // flush ends the stream, which then starts again at once (the sink object itself stays).
        if (sink_->state() == QAudio::ActiveState) {
            sink_->reset();
            if (sink_->state() == QAudio::StoppedState)
                out_ = sink_->start();
        }
        firstPending_ = true;
        feed();
        feeder_.start();
    }
    // Tops the stream up with the next frames of the sound; ends the feeding when the sound has ended.
    void feed() {
        if (!out_) {
            feeder_.stop();
            return;
        }
        const qsizetype room = std::min<qsizetype>(sink_->bytesFree(), kAheadBytes);
        const int frames = static_cast<int>(room / kFrameBytes);
        if (frames <= 0)
            return;
        buffer_.resize(static_cast<std::size_t>(frames) * 2);
        const int got = source_.read(buffer_.data(), frames);
        if (got == 0) {
            feeder_.stop();
            return;
        }
        out_->write(reinterpret_cast<const char*>(buffer_.data()), static_cast<qint64>(got) * kFrameBytes);
        if (firstPending_) {
            firstPending_ = false;
            if (observer_)
                observer_();
        }
    }
    // The synthesizer, from its module, made once; false (no tunes) without it.
    bool makeSynth() {
        if (!synth_ && !synthTried_) {
            synthTried_ = true;
            synth_ = loadTunePlayer();
        }
        return synth_ && synth_->ready();
    }

    std::unique_ptr<TunePlayer> synth_;
    bool synthTried_ = false;
    SoundSource source_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* out_ = nullptr; // the stream's input, owned by sink_
    QTimer feeder_;
    std::vector<std::int16_t> buffer_;
    bool firstPending_ = false;
    std::function<void()> observer_;
};

} // namespace

} // namespace zv

extern "C" Q_DECL_EXPORT zv::SoundEngine* zvMakeSoundEngine() {
    return new zv::QtSoundEngine;
}
