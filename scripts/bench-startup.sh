#!/usr/bin/env bash
# Start-up to the first painted frame and resident memory of zevirud against an empty Qt Widgets window,
# started the same way in the same run (RUNS times each, alternating; medians reported). Memory is read at
# the first frame and again 300 ms later. YARDSTICK=screen makes the empty window cover the screen, as
# zevirud's full-screen window does, instead of taking the base 800 × 600.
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
python3 - "$BUILD_DIR/bench/startup_empty_window" "$BUILD_DIR/bench/startup_zevirud" "$work/demo" "${RUNS:-15}" \
    "${YARDSTICK:-base}" <<'PY'
import os, statistics, subprocess, sys, time
empty, program, folder, runs, yardstick = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
def once(exe):
    env = dict(os.environ)
    if exe == empty and yardstick == "screen":
        env["ZV_EMPTY_WINDOW"] = "screen"
    t0 = time.monotonic_ns()
    out = subprocess.run([exe], cwd=folder, env=env, capture_output=True, text=True, timeout=60).stdout
    vals = {k: int(v) for k, v in (line.split() for line in out.splitlines() if line.count(" ") == 1)}
    vals["ms"] = (vals.pop("first_frame_ns") - t0) / 1e6
    return vals
res = {empty: [], program: []}
for _ in range(runs):
    for exe in (empty, program):
        res[exe].append(once(exe))
def med(exe, key):
    return statistics.median(r[key] for r in res[exe])
e_ms, z_ms = med(empty, "ms"), med(program, "ms")
name = "empty window" if yardstick != "screen" else "empty full-screen window"
print(f"first frame: {name} {e_ms:.1f} ms, zevirud {z_ms:.1f} ms, ratio {z_ms / e_ms:.2f} (budget 1.5)")
for label, prefix in (("resident memory", ""), ("resident memory settled", "settled_")):
    e_kb, z_kb = med(empty, prefix + "rss_kib"), med(program, prefix + "rss_kib")
    print(f"{label}: {name} {e_kb / 1024:.1f} MiB, zevirud {z_kb / 1024:.1f} MiB, ratio {z_kb / e_kb:.2f} "
          f"(budget 1.3)")
parts = ", ".join(f"{part} {med(empty, 'settled_rss_' + part + '_kib') / 1024:.1f} / "
                  f"{med(program, 'settled_rss_' + part + '_kib') / 1024:.1f}" for part in ("anon", "file", "shmem"))
print(f"  settled parts (MiB, {name} / zevirud): {parts}; zevirud heap in use "
      f"{med(program, 'settled_heap_used_kib') / 1024:.1f}")
PY
