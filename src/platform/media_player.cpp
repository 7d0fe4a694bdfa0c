/*
 * Turns sound names into files of the Sound folder and passes them to the single output, while
 * tracking whether a tune is playing. playSound and playMusic both look their file up through
 * soundFile and leave the output and the flag alone when it finds none.
 */
#include "platform/media_player.h"

#include "platform/file_lookup.h"

#include <system_error>

namespace zv {

MediaPlayer::MediaPlayer(std::filesystem::path programFolder, SoundOutput& output)
    : programFolder_(std::move(programFolder)), output_(output) {}

std::filesystem::path MediaPlayer::soundFile(const std::string& name, const std::string& extension) const {
    const std::string file = name + extension;
    // The name is checked with its extension joined on, as one component, so "a/b" is refused.
    if (name.empty() || !isSafeComponent(file))
        return {};
    const auto path = resolvePath(programFolder_, {"Sound", file});
    std::error_code ec;
    // resolvePath also answers for files that do not exist yet, so existence is tested here.
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return {};
    return *path;
}

std::filesystem::path MediaPlayer::soundFolder() const {
    const auto folder = findEntry(programFolder_, "Sound");
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec))
        return {};
    return *folder;
}

void MediaPlayer::playSound(const std::string& name) {
    if (!soundOn_)
        return;
    const auto file = soundFile(name, ".wav");
    if (file.empty())
        return;
    // The one player now holds the wave: a tune that was playing has stopped.
    musicPlaying_ = false;
    output_.playWave(file);
}

void MediaPlayer::playMusic(const std::string& name, bool start) {
    const auto file = soundFile(name, ".Mid");
    if (file.empty())
        return;
    // The tune is opened even when it is not to be played now, so it replaces the output's earlier
    // tune either way.
    output_.openTune(file);
    if (start && soundOn_) {
        output_.playTune();
        musicPlaying_ = true;
    } else {
        output_.stop();
        musicPlaying_ = false;
    }
}

} // namespace zv
