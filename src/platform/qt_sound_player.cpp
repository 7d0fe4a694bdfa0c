#include "platform/qt_sound_player.h"

#include "platform/file_lookup.h"
#include "platform/qt_text.h"

#include <QSoundEffect>
#include <QUrl>
#include <system_error>

namespace zv {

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
