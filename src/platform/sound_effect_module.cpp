#include "platform/sound_effect_module.h"

#include "platform/tune_synth.h"
#include "platform/wave_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <memory>

namespace zv {

namespace {

std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdU16String());
}

// The tune as the audio device pulls it: each read renders the next frames.
class TuneStream : public QIODevice {
public:
    TuneStream(TuneSynth& synth, std::function<void()> firstBuffer)
        : synth_(synth), firstBuffer_(std::move(firstBuffer)) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return !synth_.playing(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const int frames = static_cast<int>(std::min<qint64>(maxSize / 4, 1 << 16));
        const int got = synth_.render(reinterpret_cast<std::int16_t*>(data), frames);
        if (got > 0 && firstBuffer_) {
            firstBuffer_();
            firstBuffer_ = nullptr;
        }
        return static_cast<qint64>(got) * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TuneSynth& synth_;
    std::function<void()> firstBuffer_;
};

class QtSoundEngine : public SoundEngine {
public:
    ~QtSoundEngine() override { stop(); }

    void playWave(const QString& file) override {
        stop();
        const auto pcm = readWave(toPath(file));
        if (!pcm || !findDevice())
            return;
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(reinterpret_cast<const char*>(pcm->samples.data()),
                        static_cast<qsizetype>(pcm->samples.size() * sizeof(std::int16_t)));
        buffer->open(QIODevice::ReadOnly);
        source_ = std::move(buffer);
        startSink(pcm->sampleRate, pcm->channels);
        tellFirstBuffer();
    }

    void playTune(const QString& file) override {
        stop();
        if (!findDevice() || !makeSynth() || !synth_->start(toPath(file)))
            return;
        source_ = std::make_unique<TuneStream>(*synth_, [this] { tellFirstBuffer(); });
        source_->open(QIODevice::ReadOnly);
        startSink(TuneSynth::kSampleRate, 2);
    }

    void stop() override {
        if (sink_) {
            sink_->stop();
            sink_.reset();
        }
        source_.reset();
        if (synth_)
            synth_->stop();
    }

    void warmUp() override {
        if (findDevice())
            makeSynth();
    }

    void setFirstBufferObserver(std::function<void()> observer) override { observer_ = std::move(observer); }

private:
    // The audio output of the system; none (no sound) on a machine without one.
    bool findDevice() {
        device_ = QMediaDevices::defaultAudioOutput();
        return !device_.isNull();
    }
    bool makeSynth() {
        if (!synth_)
            synth_ = std::make_unique<TuneSynth>();
        return synth_->ready();
    }
    void startSink(int sampleRate, int channels) {
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = std::make_unique<QAudioSink>(device_, format);
        // A tenth of a second ahead: short enough that a new sound replaces the old one at once.
        sink_->setBufferSize(sampleRate * channels * 2 / 10);
        sink_->start(source_.get());
    }
    void tellFirstBuffer() {
        if (observer_)
            observer_();
    }

    QAudioDevice device_;
    std::unique_ptr<TuneSynth> synth_;
    std::unique_ptr<QIODevice> source_;
    std::unique_ptr<QAudioSink> sink_;
    std::function<void()> observer_;
};

} // namespace

} // namespace zv

extern "C" Q_DECL_EXPORT zv::SoundEngine* zvMakeSoundEngine() {
    return new zv::QtSoundEngine;
}
