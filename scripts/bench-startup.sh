#!/usr/bin/env bash
# Start-up to the first painted frame and resident memory of zevirud against an empty Qt Widgets window,
# started the same way in the same run (RUNS times each, alternating; medians reported).
# Uses the display of the session, or the offscreen platform when there is none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build-bench}"
BUILD_TYPE=Release "$root/scripts/build.sh" -DZV_BENCH=ON -DZV_TESTS=OFF
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/demo" "$work/demo"
python3 - "$BUILD_DIR/bench/startup_empty_window" "$BUILD_DIR/bench/startup_zevirud" "$work/demo" "${RUNS:-15}" <<'PY'
import statistics, subprocess, sys, time
empty, program, folder, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def once(exe):
    t0 = time.monotonic_ns()
    out = subprocess.run([exe], cwd=folder, capture_output=True, text=True, timeout=60).stdout
    vals = dict(line.split() for line in out.splitlines() if line.count(" ") == 1)
    return (int(vals["first_frame_ns"]) - t0) / 1e6, int(vals["rss_kib"])
res = {empty: [], program: []}
for _ in range(runs):
    for exe in (empty, program):
        res[exe].append(once(exe))
e_ms = statistics.median(r[0] for r in res[empty]); z_ms = statistics.median(r[0] for r in res[program])
e_kb = statistics.median(r[1] for r in res[empty]); z_kb = statistics.median(r[1] for r in res[program])
print(f"first frame: empty window {e_ms:.1f} ms, zevirud {z_ms:.1f} ms, ratio {z_ms / e_ms:.2f} (budget 1.5)")
print(f"resident memory: empty window {e_kb / 1024:.1f} MiB, zevirud {z_kb / 1024:.1f} MiB, ratio {z_kb / e_kb:.2f} (budget 1.3)")
PY
