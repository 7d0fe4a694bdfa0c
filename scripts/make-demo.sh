#!/usr/bin/env bash
# Regenerates the demo tests: every demo/Base_I/<set>/<test>/test.json is written into its folder as
# test.txt and config.ini by `zevirud-tool write`. ZV_TOOL names the tool to use; by default it is built
# into BUILD_DIR (default: build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${ZV_TOOL:-}"
if [[ -z "$tool" ]]; then
    build="${BUILD_DIR:-$root/build}"
    if [[ ! -f "$build/build.ninja" ]]; then
        "$root/scripts/install-deps.sh"
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
    fi
    cmake --build "$build" --target zevirud-tool >/dev/null
    tool="$build/tools/zevirud-tool"
fi
count=0
while IFS= read -r -d '' json; do
    "$tool" write "$(dirname "$json")" <"$json"
    count=$((count + 1))
done < <(find "$root/demo/Base_I" -name test.json -print0 | sort -z)
echo "make-demo: wrote $count tests"
