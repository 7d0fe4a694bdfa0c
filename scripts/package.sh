#!/usr/bin/env bash
# Builds the Debian package of zevirud: a Release build in build-package/, CPack, the package copied to
# build/zevirud_VERSION_amd64.deb; then lintian and appstreamcli check it (their output is printed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ZV_WITH_PACKAGING=1 "$root/scripts/install-deps.sh"
export BUILD_DIR="${PACKAGE_BUILD_DIR:-$root/build-package}"
BUILD_TYPE=Release "$root/scripts/build.sh" -DZV_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb="$(ls -t "$BUILD_DIR"/zevirud_*_*.deb | head -1)"
mkdir -p "$root/build"
cp "$deb" "$root/build/"
deb="$root/build/$(basename "$deb")"
echo "package: $deb"
echo "== lintian"
lintian --tag-display-limit 0 "$deb" || { echo "lintian found errors" >&2; exit 1; }
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/packaging/org.zevirud.Zevirud.metainfo.xml"
echo "== desktop-file-validate"
desktop-file-validate "$root/packaging/org.zevirud.Zevirud.desktop"
