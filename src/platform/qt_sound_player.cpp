#include "platform/qt_sound_player.h"

#include "platform/file_lookup.h"
#include "platform/qt_text.h"
#include "platform/sound_effect_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QThread>
#include <system_error>

namespace zv {

namespace {

// The sound module: beside the program, or where the build put it.
SoundEffect* makeSoundEffect() {
    using Make = SoundEffect* (*)();
    for (const QString& file :
         {QCoreApplication::applicationDirPath() + QStringLiteral("/" ZV_SOUND_MODULE_NAME),
          QStringLiteral(ZV_SOUND_MODULE)}) {
        if (!QFileInfo::exists(file))
            continue;
        // The library stays loaded for the rest of the run: the effect's code lives in it.
        auto* library = new QLibrary(file);
        if (auto make = reinterpret_cast<Make>(library->resolve(kMakeSoundEffect)))
            return make();
        delete library;
    }
    return nullptr;
}

} // namespace

QtSoundPlayer::QtSoundPlayer(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

QtSoundPlayer::~QtSoundPlayer() {
    if (!thread_)
        return;
    // The effect goes on its own thread, which then ends.
    post([this] {
        delete effect_;
        effect_ = nullptr;
        QThread::currentThread()->quit();
    });
    thread_->wait();
    delete worker_;
}

std::filesystem::path QtSoundPlayer::soundFile(const std::string& name) const {
    const std::string file = name + ".wav";
    if (name.empty() || !isSafeComponent(file))
        return {};
    const auto path = resolvePath(programFolder_, {"Sound", file});
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return {};
    return *path;
}

void QtSoundPlayer::post(std::function<void()> job) {
    QMetaObject::invokeMethod(worker_, std::move(job), Qt::QueuedConnection);
}

void QtSoundPlayer::play(const std::string& name) {
    const std::filesystem::path file = soundFile(name);
    if (file.empty())
        return;
    if (!thread_) {
        thread_ = std::make_unique<QThread>();
        worker_ = new QObject;
        worker_->moveToThread(thread_.get());
        thread_->start();
    }
    post([this, path = pathToQString(file)] {
        if (!effect_)
            effect_ = makeSoundEffect();
        if (effect_)
            effect_->play(path);
    });
}

void QtSoundPlayer::stop() {
    if (!thread_)
        return;
    post([this] {
        if (effect_)
            effect_->stop();
    });
}

} // namespace zv
