#!/usr/bin/env bash
# Builds zevirud and starts it on a copy of the demo program folder (the program takes its folder from the
# current directory). The copy is made on the first run, in demo/ of the build folder (build/demo), and kept
# between runs, so that the results of attempts stay there while the demo in the repository stays as
# committed; delete build/demo to start again from the committed demo.
# ZV_QUIT_AFTER_FIRST_FRAME=1 makes the program end with status 0 once its window has been painted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "zevirud needs a graphical display, and none is set here (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    echo "Start it from a desktop session, or under a virtual one: xvfb-run scripts/run.sh" >&2
    exit 1
fi
program="$build/demo"
if [[ ! -d "$program" ]]; then
    # Copied aside first and renamed into place, so that an interrupted copy is never taken for the folder.
    rm -rf "$program.partial"
    cp -R "$root/demo" "$program.partial"
    mv "$program.partial" "$program"
    echo "The demo program folder was copied to $program; attempts are kept there." >&2
fi
cd "$program"
exec "$build/zevirud"
