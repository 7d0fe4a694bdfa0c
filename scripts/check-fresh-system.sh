#!/usr/bin/env bash
# Proves that the README's set-up works on a brand-new machine, so that a missing install step cannot hide
# behind packages that happen to be on this one:
#   1. builds a minimal Debian 12 system in a temporary folder with mmdebstrap (variant apt, plus git and
#      ca-certificates), its package sources taken from this machine's own apt configuration;
#   2. clones the current commit of this repository into it (uncommitted changes are not part of it);
#   3. with /proc, /sys and /dev bound into it, runs the README's test command (scripts/test.sh) there
#      under chroot, which installs everything from scripts/install-deps.sh alone;
#   4. starts the program there with scripts/run.sh under xvfb-run and checks that it shows its window
#      (ZV_QUIT_AFTER_FIRST_FRAME=1 ends it with status 0 after its first painted frame).
# The mounts and the folder are removed again however the script ends.
# Needs root (mmdebstrap, mounts, chroot); installs mmdebstrap when it is missing.
#   ZV_FRESH_SANITIZE=1  also runs `ZV_SANITIZE=1 scripts/test.sh` in the new system
#   ZV_FRESH_TMP=DIR     where the temporary folder is made (default /var/tmp; the builds need about 3 GB)
# The full output of every step goes to build/check-fresh-system.log; on a failure its end is shown.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [[ $(id -u) -ne 0 ]]; then
    echo "scripts/check-fresh-system.sh needs root: mmdebstrap, the mounts and chroot do." >&2
    echo "Run it as root, for example: sudo scripts/check-fresh-system.sh" >&2
    exit 1
fi

# Every mount lives in a mount namespace of this script's own, so that none of them can spread to the
# machine's own /dev or /proc, and all of them vanish with the script even when it is killed outright.
if [[ -z "${ZV_FRESH_PRIVATE_MOUNTS:-}" ]] && unshare --mount --propagation private true 2>/dev/null; then
    exec env ZV_FRESH_PRIVATE_MOUNTS=1 unshare --mount --propagation private "$0" "$@"
fi

log="$root/build/check-fresh-system.log"
mkdir -p "$(dirname "$log")"
: >"$log"

step() { echo "== $*" | tee -a "$log"; }
fail() {
    echo "FAILED: $*" >&2
    echo "-- the end of $log:" >&2
    tail -n 60 "$log" >&2
    exit 1
}

if ! command -v mmdebstrap >/dev/null; then
    step "installing mmdebstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >>"$log" 2>&1 ||
        fail "mmdebstrap could not be installed"
fi

# The package sources exactly as this machine's apt reads them, so that no mirror is named here.
sources=()
eval "$(apt-config shell sourcelist Dir::Etc::sourcelist/f sourceparts Dir::Etc::sourceparts/d)"
if [[ -f "${sourcelist:-}" ]] && grep -q '^[[:space:]]*deb' "$sourcelist"; then
    sources+=("$sourcelist")
fi
for f in "${sourceparts:-/nonexistent}"/*.list "${sourceparts:-/nonexistent}"/*.sources; do
    [[ -f "$f" ]] && sources+=("$f")
done
[[ ${#sources[@]} -gt 0 ]] || fail "this machine's apt configuration names no package sources"

if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]]; then
    echo "Note: the work tree has uncommitted changes; the check takes the commit $(git -C "$root" rev-parse --short HEAD) without them."
fi

work="$(mktemp -d "${ZV_FRESH_TMP:-/var/tmp}/zevirud-fresh.XXXXXX")"
system="$work/system"
# apt fetches as its own unprivileged user, who must reach the new system's folders.
chmod 755 "$work"

# Runs a long step in the background and waits for it, so that an interruption is handled at once (and
# the step ended with it) and not only when the step is over.
running=""
background() {
    local status=0
    "$@" &
    running=$!
    wait "$running" || status=$?
    running=""
    return "$status"
}

# Ends the step that runs and whatever still runs inside the new system, unmounts everything under the
# folder and removes it. The removal stays on the folder's own file system, so that it can never reach
# into a mount that remained.
cleanup() {
    local status=$? pid target remaining
    trap - EXIT INT TERM HUP
    set +e
    [[ -n "$running" ]] && kill -TERM "$running" 2>/dev/null
    # unshare waits out a TERM for the namespace it started, and it runs inside the new system too.
    for pid in /proc/[0-9]*; do
        [[ "$(readlink "$pid/root" 2>/dev/null)" == "$system" ]] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    [[ -n "$running" ]] && wait "$running" 2>/dev/null
    # Deepest first.
    findmnt -rn -o TARGET | grep -F "$work/" | sort -r | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || true
    done
    remaining="$(findmnt -rn -o TARGET | grep -F "$work/" || true)"
    if [[ -n "$remaining" ]]; then
        echo "Left $work in place: still mounted there: $remaining" >&2
        exit 1
    fi
    rm -rf --one-file-system "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Debian 12, the system the program is made for.
step "building a minimal Debian 12 system in $system"
background mmdebstrap --variant=apt --include=git,ca-certificates bookworm "$system" "${sources[@]}" >>"$log" 2>&1 ||
    fail "mmdebstrap could not build the system"

step "cloning commit $(git -C "$root" rev-parse --short HEAD) into it"
git -C "$root" bundle create "$system/tmp/zevirud.bundle" HEAD >>"$log" 2>&1 || fail "git bundle"

for m in proc sys dev dev/pts dev/shm; do
    if mountpoint -q "/$m"; then
        mkdir -p "$system/$m"
        mount --bind "/$m" "$system/$m"
        mount --make-private "$system/$m"
    fi
done

# Runs a command in the new system with a clean environment, in a process namespace of its own, so that
# nothing it starts outlives it. --offline also gives it a network namespace of its own: the X server
# started there cannot clash with one of this machine's over their abstract sockets. bash stays the first
# process of the namespace (hence the explicit exit): the X server tells its parent that it is ready only
# when that parent is not the first process.
in_system() {
    local net=()
    if [[ "$1" == --offline ]]; then
        net=(--net)
        shift
    fi
    local env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
    local v
    for v in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
        [[ -n "${!v:-}" ]] && env+=("$v=${!v}")
    done
    background chroot "$system" /usr/bin/env -i "${env[@]}" \
        unshare "${net[@]}" --pid --fork --kill-child --mount-proc --propagation unchanged -- \
        bash -c "$1"$'\n''exit $?' >>"$log" 2>&1
}

in_system "git -c advice.detachedHead=false clone -q /tmp/zevirud.bundle /root/zevirud" ||
    fail "cloning the repository inside the new system"

step "running the README's test command (scripts/test.sh) in it"
in_system "cd /root/zevirud && scripts/test.sh" || fail "scripts/test.sh failed on the fresh system"
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true

if [[ "${ZV_FRESH_SANITIZE:-0}" == 1 ]]; then
    step "running ZV_SANITIZE=1 scripts/test.sh in it"
    in_system "cd /root/zevirud && ZV_SANITIZE=1 scripts/test.sh" ||
        fail "ZV_SANITIZE=1 scripts/test.sh failed on the fresh system"
    grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true
fi

step "starting the program with scripts/run.sh under xvfb-run in it"
in_system "cd /root/zevirud && ZV_WITH_X=1 scripts/install-deps.sh" || fail "installing the virtual display"
status=0
in_system --offline "cd /root/zevirud && ZV_QUIT_AFTER_FIRST_FRAME=1 xvfb-run -a -s '-screen 0 1024x768x24' \
    timeout 300 scripts/run.sh" || status=$?
[[ $status -eq 0 ]] || fail "scripts/run.sh did not show the window (status $status)"
echo "zevirud showed its window on the fresh system and ended after its first frame."
