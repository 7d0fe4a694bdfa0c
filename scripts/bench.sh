#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs every one of them. Extra arguments go to
# each benchmark program (for example --benchmark_filter=Text).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build-bench}"
BUILD_TYPE=Release "$root/scripts/build.sh" -DZV_BENCH=ON -DZV_TESTS=OFF
export QT_QPA_PLATFORM=offscreen
status=0
for b in "$BUILD_DIR"/bench/bench_*; do
    [[ -f "$b" ]] || continue
    [[ -x "$b" ]] || continue
    echo "== $(basename "$b")"
    "$b" "$@" || status=1
done
exit $status
