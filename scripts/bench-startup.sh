#!/usr/bin/env bash
# Start-up to the first painted frame and resident memory of zevirud against an empty full-screen Qt
# Widgets window, under Xvfb at 1920 × 1080 and at 1024 × 768: at each size the two programs are started
# RUNS times (default 11), alternating, and the medians compared. Memory is read at the first frame and
# again 300 ms later. A third program, the same start-up with a clock after each of its parts, gives the
# timeline of where the time goes, and a fourth, the empty window holding one screen-sized picture under a
# line of text, shows what those alone cost. A fifth, the same window with its line of text in the start
# screen's fonts and no picture, is the floor: its memory ratio, printed as "floor" beside the budget,
# is the least any window showing those texts takes. The last lines are the ratios against the budgets.
# SOUND=off starts the demo with its sound switched off.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$root/build-bench}"
ZV_WITH_X=1 BUILD_TYPE=Release "$root/scripts/build.sh" -DZV_BENCH=ON -DZV_TESTS=OFF
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/demo" "$work/demo"
# SOUND=off starts the copy with its sound switched off: the start music is opened and stopped, and no
# audio library is loaded. By default the demo's own design has sound on.
if [[ "${SOUND:-on}" == off ]]; then
    sed -i 's/^CheckBox1=1\r$/CheckBox1=0\r/' "$work/demo/Decor/decorI.ini"
fi
python3 - "$BUILD_DIR/bench" "$work/demo" "${RUNS:-11}" "${SIZES:-1920x1080 1024x768}" <<'PY'
import os, statistics, subprocess, sys, time
bench, folder, runs, sizes = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
empty, program, timeline, picture, text = (os.path.join(bench, n) for n in (
    "startup_empty_window", "startup_zevirud", "startup_timeline", "startup_picture_window",
    "startup_text_window"))

def start_xvfb(size):
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten",
                               "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        sys.exit("Xvfb did not start")
    return server, ":" + display

def once(exe, display):
    env = dict(os.environ, DISPLAY=display, ZV_EMPTY_WINDOW="screen")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    t0 = time.monotonic_ns()
    out = subprocess.run([exe], cwd=folder, env=env, capture_output=True, text=True, timeout=60).stdout
    vals, marks = {}, []
    for line in out.splitlines():
        words = line.split()
        if len(words) == 3 and words[0] == "mark":
            marks.append((words[1], (int(words[2]) - t0) / 1e6))
        elif len(words) == 2:
            vals[words[0]] = int(words[1])
    vals["ms"] = (vals.pop("first_frame_ns") - t0) / 1e6
    marks.append(("firstFrame", vals["ms"]))
    return vals, marks

summary = []
for size in sizes:
    server, display = start_xvfb(size)
    try:
        res = {empty: [], program: [], picture: [], text: []}
        lines = []
        for _ in range(runs):
            for exe in (empty, program, picture, text):
                res[exe].append(once(exe, display)[0])
            lines.append(once(timeline, display)[1])
    finally:
        server.terminate()
        server.wait()
    med = lambda exe, key: statistics.median(r[key] for r in res[exe])
    print(f"== Xvfb {size}: medians of {runs} alternated runs")
    print("start-up timeline of zevirud (ms since the process was started; the part's own share):")
    names = [n for n, _ in lines[0]]
    before = 0.0
    for i, name in enumerate(names):
        at = statistics.median(line[i][1] for line in lines if len(line) == len(names))
        print(f"  {name:28s} {at:7.1f}  {at - before:+6.1f}")
        before = at
    e_ms, z_ms = med(empty, "ms"), med(program, "ms")
    print(f"first frame: empty full-screen window {e_ms:.1f} ms, zevirud {z_ms:.1f} ms")
    for label, prefix in (("at the first frame", ""), ("settled", "settled_")):
        e_kb, z_kb = med(empty, prefix + "rss_kib"), med(program, prefix + "rss_kib")
        print(f"resident memory {label}: empty full-screen window {e_kb / 1024:.1f} MiB, "
              f"zevirud {z_kb / 1024:.1f} MiB")
    parts = ", ".join(f"{part} {med(empty, 'settled_rss_' + part + '_kib') / 1024:.1f} / "
                      f"{med(program, 'settled_rss_' + part + '_kib') / 1024:.1f}"
                      for part in ("anon", "file", "shmem"))
    print(f"  settled parts (MiB, empty / zevirud): {parts}; zevirud heap in use "
          f"{med(program, 'settled_heap_used_kib') / 1024:.1f}")
    p_ms, p_kb = med(picture, "ms"), med(picture, "settled_rss_kib")
    print(f"for scale: the empty window holding one screen-sized picture under a line of text in four fonts: "
          f"{p_ms:.1f} ms ({p_ms / e_ms:.2f}), {p_kb / 1024:.1f} MiB "
          f"({p_kb / med(empty, 'settled_rss_kib'):.2f})")
    t_kb = med(text, "settled_rss_kib")
    floor = t_kb / med(empty, "settled_rss_kib")
    print(f"floor: the empty window with the start screen's line of text in its four fonts, no picture: "
          f"{t_kb / 1024:.1f} MiB ({floor:.2f})")
    mem = max(med(program, p + "rss_kib") / med(empty, p + "rss_kib") for p in ("", "settled_"))
    summary.append(f"{size}: time ratio {z_ms / e_ms:.2f} (budget 1.5), memory ratio {mem:.2f} (budget 1.3, "
                   f"floor {floor:.2f})")
print("== ratios of zevirud to an empty full-screen Qt Widgets window")
for line in summary:
    print(line)
PY
