#!/usr/bin/env bash
# scripts/kill-test.sh [CYCLES] [PAIRS]: kills zevirud-tool with SIGKILL at random moments while it
# records an attempt, writes a test (test.txt + config.ini) and writes the design samples (pictures and
# decorI.ini), CYCLES times over the three (default 600), then runs PAIRS pairs of recorders at once on one
# test folder (default 200). It checks that:
#   - every result file left behind reads back (zevirud-tool result), and Monitor.dm holds whole records;
#   - a test folder always opens to one of the two tests written into it, never a mix of their files;
#   - every picture left behind is a whole BMP;
#   - once the writes after the run are done, no temporary file is left;
#   - two recorders started together on one folder each keep their own result file.
# Not part of ctest: it takes a few minutes. Needs a build (scripts/build.sh) in BUILD_DIR (build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
tool="$build/tools/zevirud-tool"
cycles="${1:-600}"
pairs="${2:-200}"
[[ -x "$tool" ]] || "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen

work="$(mktemp -d /tmp/zv-kill.XXXXXX)"
trap 'rm -rf "$work"' EXIT
# A copy of the tool, so that a rebuild meanwhile does not pull it from under the run.
cp "$tool" "$work/zevirud-tool"
tool="$work/zevirud-tool"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# --- fixtures -------------------------------------------------------------------------------------------
rec="$work/rec"
cp -r "$root/demo/Base_I/Математика/Дроби" "$rec"
script="$work/script.txt"
{
    printf 'ok\nname Іван Петренко\nclass 7 А\nok\nwait 1\nskip\nok\n'
    for _ in 1 2 3 4 5; do printf 'select #1\nselect #2\nselect #3\nok\nok\n'; done
    printf 'record\n'
} >"$script"

# Two tests that differ in every file: A has 5 tasks and a 7-minute limit, B 50 long tasks and 10 minutes.
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
def test(n, words, limit, mode):
    tasks = [{"format": "SingleChoice", "text": "Q%d " % i + "слово " * words,
              "options": ["так " * words, "ні"], "correct": 1} for i in range(n)]
    return {"title": "T%d" % n, "tasks": tasks,
            "settings": {"workMode": mode, "timeLimit": limit, "weights": [2] * n}}
json.dump(test(5, 1, 7, "Training"), open(work + "/a.json", "w"), ensure_ascii=False)
json.dump(test(50, 6000, 10, "Credit"), open(work + "/b.json", "w"), ensure_ascii=False)
PY
pair="$work/pair"
"$tool" write "$pair" <"$work/a.json"
prog="$work/prog"
mkdir -p "$prog"

# The pair a folder opens to: "<tasks>/<time limit>".
opened() { "$tool" inspect "$1" | python3 -c 'import json,sys; d=json.load(sys.stdin); print("%d/%d" % (d["taskCount"], d["settings"]["timeLimit"]))'; }

# A whole BMP is as long as its header says.
whole_bmp() {
    local f="$1" size claimed
    size=$(stat -c %s "$f")
    [[ "$size" -ge 54 ]] || return 1
    [[ "$(head -c 2 "$f")" == "BM" ]] || return 1
    claimed=$(od -An -tu4 -j2 -N4 "$f" | tr -d ' ')
    [[ "$claimed" == "$size" ]]
}

# Runs a command and kills it after a random part of `span` microseconds (sometimes after it ended).
kill_run() {
    local span="$1"
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local us=$((RANDOM * 32768 + RANDOM))
    us=$((us % span))
    sleep "$(printf '0.%06d' "$us")"
    kill -9 "$pid" 2>/dev/null && killed=$((killed + 1))
    wait "$pid" 2>/dev/null || true
}

# How long one run of each takes, so that the kills fall inside it.
span_of() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000 * 12 / 10 + 1000))
}
rec_span=$(span_of "$tool" simulate "$rec" --script "$script" --seed 1)
write_span=$(span_of "$tool" write "$pair" <"$work/b.json")
design_span=$(span_of "$tool" design-samples "$prog")
echo "one run: record ${rec_span}us, write ${write_span}us, design ${design_span}us (with a fifth more)"

# --- killed runs ----------------------------------------------------------------------------------------
killed=0
mixed=0
start_stamp="$work/start"
touch "$start_stamp"
for ((i = 1; i <= cycles; i++)); do
    case $((i % 3)) in
    0) kill_run "$rec_span" "$tool" simulate "$rec" --script "$script" --seed "$i" ;;
    1)
        input="$work/a.json"
        ((RANDOM % 2)) && input="$work/b.json"
        kill_run "$write_span" sh -c "exec '$tool' write '$pair' <'$input'"
        state=$(opened "$pair" || echo "unreadable")
        if [[ "$state" != "5/7" && "$state" != "50/10" ]]; then
            fail "cycle $i: the test folder opens to $state"
            mixed=$((mixed + 1))
        fi
        ;;
    2)
        kill_run "$design_span" "$tool" design-samples "$prog"
        while IFS= read -r -d '' bmp; do
            whole_bmp "$bmp" || fail "cycle $i: torn picture $bmp ($(stat -c %s "$bmp") bytes)"
        done < <(find "$prog" -iname '*.bmp' -print0)
        ;;
    esac
done
echo "killed runs: $cycles cycles, $killed killed while running, $mixed mixed folders"

# Every result file reads back; Monitor.dm holds whole 44-byte records.
rez_count=0
for f in "$rec"/*.rez; do
    [[ -e "$f" ]] || continue
    name="$(basename "$f" .rez)"
    rez_count=$((rez_count + 1))
    "$tool" result "$rec" "$name" >/dev/null 2>&1 || fail "$f does not read back"
done
if [[ -e "$rec/Monitor.dm" ]]; then
    size=$(stat -c %s "$rec/Monitor.dm")
    ((size % 44 == 0)) || fail "Monitor.dm holds a torn record ($size bytes)"
fi
echo "result files after the kills: $rez_count, all read back unless reported above"

# The writes after the run clear every temporary the killed runs left (they count as stale after 2 s).
left_before=$(find "$work" -name '.*.~zv*.tmp' | wc -l)
sleep 3
"$tool" simulate "$rec" --script "$script" --seed 999999 >/dev/null
"$tool" write "$pair" <"$work/a.json"
"$tool" design-samples "$prog" >/dev/null
left=$(find "$work" -name '.*.~zv*.tmp' | wc -l)
[[ "$left" -eq 0 ]] || fail "$left temporaries are left: $(find "$work" -name '.*.~zv*.tmp' | head -3)"
[[ -e "$pair/.zevirud-pending" ]] && fail "a journal of pending renames is left"
echo "temporaries: $left_before left by killed runs, $left after the next writes"

# --- concurrent recorders -------------------------------------------------------------------------------
shared="$work/shared"
cp -r "$root/demo/Base_I/Математика/Дроби" "$shared"
lost=0
for ((p = 1; p <= pairs; p++)); do
    rm -f "$shared"/*.rez
    # The same seed: both choose the same result name at the same moment.
    "$tool" simulate "$shared" --script "$script" --seed "$p" >"$work/one.json" 2>&1 &
    a=$!
    "$tool" simulate "$shared" --script "$script" --seed "$p" >"$work/two.json" 2>&1 &
    b=$!
    ok=1
    wait "$a" || ok=0
    wait "$b" || ok=0
    count=$(find "$shared" -maxdepth 1 -name '*.rez' | wc -l)
    if [[ "$ok" -ne 1 || "$count" -ne 2 ]]; then
        fail "pair $p: exit codes ok=$ok, $count result files"
        lost=$((lost + 1))
    fi
done
echo "concurrent recorders: $pairs pairs, $lost lost a result"

if ((failures > 0)); then
    echo "kill test: $failures failures" >&2
    exit 1
fi
echo "kill test: passed"
