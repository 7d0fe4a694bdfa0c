#include "platform/qt_sound_player.h"

#include "platform/file_lookup.h"

#include <QSoundEffect>
#include <QUrl>
#include <system_error>

namespace zv {

namespace {

QString pathToQString(const std::filesystem::path& path) {
    const std::u8string bytes = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<qsizetype>(bytes.size()));
}

} // namespace

QtSoundPlayer::QtSoundPlayer(std::filesystem::path programFolder)
    : programFolder_(std::move(programFolder)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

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

void QtSoundPlayer::play(const std::string& name) {
    const std::filesystem::path file = soundFile(name);
    if (file.empty())
        return;
    // The effect is made on first use, so that a run without sound files never opens the audio device.
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(pathToQString(file)));
    effect_->play();
}

void QtSoundPlayer::stop() {
    if (effect_)
        effect_->stop();
}

} // namespace zv
