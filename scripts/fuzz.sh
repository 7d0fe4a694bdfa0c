#!/usr/bin/env bash
# scripts/fuzz.sh TARGET SECONDS: builds the fuzz target fuzz_TARGET with clang into build-fuzz/ and runs
# it for SECONDS. The corpus grows in fuzz-out/TARGET/corpus; crashes, hangs and sanitizer reports are
# left in fuzz-out/TARGET/ as crash-*, timeout-* and leak-* files. Seeds: the demo tests' test.txt
# (test_reader) or config.ini (config_reader) files, and fuzz/seeds/TARGET/ when it exists.
# FUZZ_CMAKE_ARGS adds configure options (for example -DZV_GUI=ON for a target that needs Qt Gui).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $# -ne 2 ]]; then
    echo "usage: scripts/fuzz.sh TARGET SECONDS   (targets: test_reader, config_reader, ...)" >&2
    exit 2
fi
target="${1#fuzz_}"
seconds="$2"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
out="$root/fuzz-out/$target"

"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZV_FUZZ=ON -DZV_GUI=OFF -DZV_TESTS=OFF ${FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --target "fuzz_$target"

mkdir -p "$out/corpus" "$out/seeds"
case "$target" in
test_reader) find "$root/demo" -iname test.txt -print0 ;;
config_reader) find "$root/demo" -iname config.ini -print0 ;;
tune_scan) find "$root/demo" -iname "*.mid" -print0 ;;
*) printf '' ;;
esac | while IFS= read -r -d '' f; do
    # The config fuzzer takes its task count from the first byte.
    if [[ "$target" == config_reader ]]; then
        { printf '\x08'; cat "$f"; } >"$out/seeds/$(echo "$f" | md5sum | cut -c1-16)"
    else
        cp "$f" "$out/seeds/$(echo "$f" | md5sum | cut -c1-16)"
    fi
done
seeds=("$out/seeds")
[[ -d "$root/fuzz/seeds/$target" ]] && seeds+=("$root/fuzz/seeds/$target")

cd "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
# Undefined behaviour stops the run and leaves its input, like a crash.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" "$out/corpus" "${seeds[@]}"
