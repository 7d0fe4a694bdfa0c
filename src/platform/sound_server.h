#pragma once

#include <filesystem>
#include <string>

namespace zv {

// Where a PulseAudio client of this run would look for its sound server (Qt Multimedia plays through
// PulseAudio on Linux; PipeWire's PulseAudio service answers at the same places).
struct SoundServerPlaces {
    std::string pulseServer;            // $PULSE_SERVER: a server named outright
    std::filesystem::path pulseRuntime; // $PULSE_RUNTIME_PATH: the user's server folder, named outright
    std::filesystem::path runtimeDir;   // $XDG_RUNTIME_DIR
    std::filesystem::path userRunDir;   // /run/user/<uid>, used where $XDG_RUNTIME_DIR is not set
    std::filesystem::path systemSocket; // the system-wide server's socket
};

// The places of this process: its environment, its user and the system's socket.
SoundServerPlaces soundServerPlacesOfThisRun();

// Whether a sound server may answer: one is named, or its socket exists where the client would look.
// Only a few file lookups, no library loaded: where this is false, nothing could play, and the program
// stays silent without loading its sound module. Where it is true the server may still refuse; the
// sound module then finds no device and stays silent the usual way.
bool soundServerMayAnswer(const SoundServerPlaces& places);

} // namespace zv
