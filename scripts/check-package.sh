#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), installs it with apt, checks that the installed program
# works as a user starts it, and purges it again, checking that no file of it is left behind. Run as root,
# on a system that may install packages: the fresh-system check runs it inside its new Debian system.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $(id -u) -ne 0 ]]; then
    echo "check-package: needs root (it installs and removes the package)" >&2
    exit 1
fi
"$root/scripts/package.sh"
deb="$(ls -t "$root"/build/zevirud_*_amd64.deb | head -1)"
export DEBIAN_FRONTEND=noninteractive
ZV_WITH_X=1 "$root/scripts/install-deps.sh" # xvfb-run for the window
apt-get install -y -q "$deb" >/dev/null
files="$(mktemp)"
user="$(mktemp -d)"
trap 'rm -rf "$files" "$user"' EXIT
dpkg -L zevirud >"$files"

echo "== the program's modules: installed, their libraries found, none of them linked by the program"
for module in libzevirud_sound.so libzevirud_synth.so libzevirud_charts.so libzevirud_net.so; do
    path="$(grep "/zevirud/$module\$" "$files" | head -1)"
    [[ -n "$path" && -f "$path" ]] || { echo "check-package: $module is not installed" >&2; exit 1; }
    if ldd "$path" | grep -q "not found"; then
        echo "check-package: $module lacks a library:" >&2
        ldd "$path" | grep "not found" >&2
        exit 1
    fi
done
if readelf -d /usr/bin/zevirud | grep -E 'NEEDED.*libQt6(Charts|PrintSupport|Network|Multimedia)'; then
    echo "check-package: zevirud links a library that belongs in a module" >&2
    exit 1
fi

echo "== zevirud --version"
zevirud --version
zevirud-tool --version

echo "== the desktop entry's command, until the first frame"
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/org.zevirud.Zevirud.desktop | sed 's/ %[fFuUick]//g')"
(cd "$user" && HOME="$user" XDG_DATA_HOME="" ZV_QUIT_AFTER_FIRST_FRAME=1 \
    xvfb-run -a -s '-screen 0 1024x768x24' timeout 120 $exec_line)
[[ -d "$user/.local/share/zevirud/Base_I" ]] || {
    echo "check-package: the user's program folder was not made from the demo" >&2
    exit 1
}

echo "== zevirud-tool inspect on the installed demo"
test_dir="$(find /usr/share/zevirud/demo/Base_I -mindepth 2 -maxdepth 2 -type d | sort | head -1)"
zevirud-tool inspect "$test_dir" >/dev/null

echo "== purge"
apt-get purge -y -q zevirud >/dev/null
left=0
while IFS= read -r f; do
    if [[ -f "$f" || -L "$f" ]]; then
        echo "left behind: $f" >&2
        left=1
    fi
done <"$files"
for d in /usr/share/zevirud /usr/share/doc/zevirud; do
    [[ -e "$d" ]] && { echo "left behind: $d" >&2; left=1; }
done
[[ $left -eq 0 ]] || exit 1
echo "check-package: installed, started, inspected and purged cleanly"
