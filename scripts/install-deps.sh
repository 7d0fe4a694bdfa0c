#!/usr/bin/env bash
# Installs the Debian packages that zevirud needs to build, test and run, when they are missing.
set -euo pipefail

# The list is complete on its own: scripts/check-fresh-system.sh builds, tests and starts the program on a
# minimal Debian system that has nothing else.
packages=(
    build-essential cmake ninja-build pkg-config clang clang-format python3
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev libgl1-mesa-dev libxcb1-dev libxcb-shm0-dev
    libfluidsynth-dev libsndfile1-dev libsamplerate0-dev fluid-soundfont-gm libxkbcommon-dev xkb-data
    libfontconfig-dev
    libpugixml-dev libxlsxwriter-dev zlib1g-dev
    fonts-liberation fonts-urw-base35 fonts-dejavu-core fonts-comic-neue
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    qt6-qpa-plugins poppler-utils
    # the sanitizer runtimes for clang's fuzz targets (scripts/fuzz.sh)
    libclang-rt-14-dev
)
# Building and checking the Debian package (scripts/package.sh).
if [[ "${ZV_WITH_PACKAGING:-0}" == 1 ]]; then
    packages+=(dpkg-dev lintian appstream desktop-file-utils)
fi
# ZV_WITH_X=1 adds a virtual display, for `xvfb-run scripts/run.sh` on a machine without one.
if [[ "${ZV_WITH_X:-0}" == 1 ]]; then
    packages+=(xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
