#include "platform/sound_server.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool isSocket(const std::filesystem::path& file) {
    struct stat about {};
    return !file.empty() && ::stat(file.c_str(), &about) == 0 && S_ISSOCK(about.st_mode);
}

} // namespace

SoundServerPlaces soundServerPlacesOfThisRun() {
    SoundServerPlaces places;
    places.pulseServer = environment("PULSE_SERVER");
    places.pulseRuntime = environment("PULSE_RUNTIME_PATH");
    places.runtimeDir = environment("XDG_RUNTIME_DIR");
    places.userRunDir = std::filesystem::path("/run/user") / std::to_string(::getuid());
    places.systemSocket = "/var/run/pulse/native";
    return places;
}

bool soundServerMayAnswer(const SoundServerPlaces& places) {
    if (!places.pulseServer.empty())
        return true;
    // The user's own server: its folder as named, else the runtime folder's "pulse" (the client looks
    // in the user's /run/user folder only where no runtime folder is set).
    if (!places.pulseRuntime.empty()) {
        if (isSocket(places.pulseRuntime / "native"))
            return true;
    } else {
        const auto& runtime = places.runtimeDir.empty() ? places.userRunDir : places.runtimeDir;
        if (isSocket(runtime / "pulse" / "native"))
            return true;
    }
    return isSocket(places.systemSocket);
}

} // namespace zv
