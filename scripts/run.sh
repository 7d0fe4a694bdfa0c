#!/usr/bin/env bash
# Builds zevirud and starts it on the demo program folder (the program takes its folder from the
# current directory).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "zevirud needs a graphical display, and none is set here (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    echo "Start it from a desktop session, or under a virtual one: xvfb-run scripts/run.sh" >&2
    exit 1
fi
cd "$root/demo"
exec "${BUILD_DIR:-$root/build}/zevirud"
