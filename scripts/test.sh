#!/usr/bin/env bash
# Builds zevirud and runs every test (no display needed: GUI tests use the offscreen platform).
# ZV_SANITIZE=1 builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${ZV_SANITIZE:-0}" == 1 ]]; then
    export BUILD_DIR="${BUILD_DIR:-$root/build-asan}"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    "$root/scripts/build.sh" -DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
    export BUILD_DIR="${BUILD_DIR:-$root/build}"
    "$root/scripts/build.sh"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
