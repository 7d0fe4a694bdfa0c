#include "platform/qt_sound_player.h"

#include "platform/program_module.h"
#include "platform/qt_text.h"
#include "platform/sound_effect_module.h"
#include "platform/sound_server.h"
#include "platform/tune_synth_background.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <utility>

namespace zv {

namespace {

// The sound module, from where the build put it or where the package installs it.
SoundEngine* makeSoundEngine() {
    using Make = SoundEngine* (*)();
    const auto make = reinterpret_cast<Make>(loadProgramModule(
        programModuleFiles(QStringLiteral(ZV_SOUND_MODULE), QStringLiteral(ZV_SOUND_MODULE_NAME)),
        kMakeSoundEngine));
    return make ? make() : nullptr;
}

} // namespace

// The output of the media player: its jobs run on the sound thread, in the order asked.
class QtSoundPlayer::Output : public SoundOutput {
public:
    Output(bool held, std::function<bool()> soundServer)
        : held_(held), soundServer_(std::move(soundServer)) {}

    ~Output() override {
        if (!thread_)
            return;
        // The engine goes on its own thread, which then ends.
        post([this] {
            delete engine_;
            engine_ = nullptr;
            QThread::currentThread()->quit();
        });
        thread_->wait();
        delete worker_;
    }

    void playWave(const std::filesystem::path& file) override {
        ask([this, path = pathToQString(file)] {
            if (SoundEngine* e = engine())
                e->playWave(path);
        });
    }
    void openTune(const std::filesystem::path& file) override {
        tuneFile_ = file;
        tune_ = pathToQString(file);
    }
    void playTune() override {
        ask(
            [this, path = tune_] {
                if (SoundEngine* e = engine())
                    e->playTune(path);
            },
            tuneFile_);
    }
    void stop() override {
        // Nothing sounds before the thread exists, so there is nothing to stop.
        if (!thread_ && !pending_)
            return;
        ask([this] {
            if (engine_)
                engine_->stop();
        });
    }

    // Once for the run: the audio stream and the synthesizer made ready, side by side. `firstTune` is
    // the tune asked for next, if it is known; the synthesizer then starts it ahead.
    void warmUp(const std::filesystem::path& firstTune = {}) {
        if (held_) {
            warmUpPending_ = true;
            return;
        }
        if (std::exchange(warmedUp_, true))
            return;
        post([this, tune = firstTune] {
            // The synthesizer's thread starts first. Where the first sound is a tune, it loads its
            // libraries alone: the system loads libraries one at a time, and the synthesizer has the
            // longer way after them. The sound module, the audio device and the stream are then made
            // here while the synthesizer is.
            auto synth = std::make_unique<BackgroundTunePlayer>(loadTunePlayerModule, tune);
            if (!tune.empty())
                synth->waitForLibraries();
            if (SoundEngine* e = engine())
                e->warmUp(synth.release());
        });
    }

    void release() {
        if (!held_)
            return;
        held_ = false;
        if (warmUpPending_)
            warmUp(heldTune_);
        if (pending_)
            post(std::exchange(pending_, nullptr));
    }

    bool started() const { return thread_ != nullptr; }

    void waitIdle() {
        if (!thread_)
            return;
        QSemaphore done;
        post([&done] { done.release(); });
        done.acquire();
    }

    void setFirstBufferObserver(std::function<void()> observer) {
        post([this, observer = std::move(observer)]() mutable {
            observer_ = std::move(observer);
            if (engine_)
                engine_->setFirstBufferObserver(observer_);
        });
    }

private:
    // A held player keeps only the last request: each would have replaced the one before. `tune` names
    // the tune the request plays, if it plays one.
    void ask(std::function<void()> job, const std::filesystem::path& tune = {}) {
        if (held_) {
            pending_ = std::move(job);
            heldTune_ = tune;
        } else {
            post(std::move(job));
        }
    }
    // Whether anything can sound on this machine, decided once, before the first job would start the
    // sound thread: without a sound server neither the thread nor the sound module is ever made.
    bool audible() {
        if (!serverChecked_) {
            serverChecked_ = true;
            serverFound_ = soundServer_ ? soundServer_() : soundServerMayAnswer(soundServerPlacesOfThisRun());
        }
        return serverFound_;
    }
    void post(std::function<void()> job) {
        if (!thread_) {
            if (!audible())
                return;
            thread_ = std::make_unique<QThread>();
            worker_ = new QObject;
            worker_->moveToThread(thread_.get());
            thread_->start();
        }
        QMetaObject::invokeMethod(worker_, std::move(job), Qt::QueuedConnection);
    }
    // On the sound thread: the engine, made with the first job that needs it; null without the module.
    SoundEngine* engine() {
        if (!engine_ && !engineTried_) {
            engineTried_ = true;
            engine_ = makeSoundEngine();
            if (engine_ && observer_)
                engine_->setFirstBufferObserver(observer_);
        }
        return engine_;
    }

    bool held_;
    std::function<bool()> soundServer_;
    bool serverChecked_ = false;
    bool serverFound_ = false;
    bool warmUpPending_ = false;
    bool warmedUp_ = false;
    std::function<void()> pending_;
    std::filesystem::path heldTune_; // the tune pending_ plays, if it plays one
    QString tune_;
    std::filesystem::path tuneFile_;
    std::unique_ptr<QThread> thread_;
    QObject* worker_ = nullptr; // lives in thread_; its jobs run there
    // Made and used on thread_ only.
    SoundEngine* engine_ = nullptr;
    bool engineTried_ = false;
    std::function<void()> observer_;
};

QtSoundPlayer::QtSoundPlayer(std::filesystem::path programFolder, bool held,
                             std::function<bool()> soundServer)
    : output_(std::make_unique<Output>(held, std::move(soundServer))),
      rules_(std::move(programFolder), *output_) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::setSoundOn(bool on) {
    const bool wasOn = rules_.soundOn();
    rules_.setSoundOn(on);
    // With sound on, the device and the synthesizer are made ready before the first sound, but only
    // where the Sound folder has something to play.
    if (on && !wasOn && !rules_.soundFolder().empty())
        output_->warmUp();
}

void QtSoundPlayer::release() {
    output_->release();
}

bool QtSoundPlayer::started() const {
    return output_->started();
}

void QtSoundPlayer::waitIdle() {
    output_->waitIdle();
}

void QtSoundPlayer::setFirstBufferObserver(std::function<void()> observer) {
    output_->setFirstBufferObserver(std::move(observer));
}

} // namespace zv
