#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a copy of the tree in build-package/, then checks it:
# lintian (pedantic, every tag shown; none may be an error or a warning), the desktop
# entry and the AppStream metadata it installs. With --check it is also installed and
# played as ordinary users (root only: it installs into the system).
# Usage: tools/package.sh SOURCE_DIR [--check]
set -euo pipefail
src=$(cd "$1" && pwd)
check=${2:-}
out="$src/build-package"
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree="$out/velmora-zolt-$version"

rm -rf "$out"
mkdir -p "$tree"
# What git tracks or would track: no build trees, whatever state the work tree is in.
(cd "$src" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 -I{} sh -c '[ -e "$1" ] && printf "%s\0" "$1"' _ {} |
  tar --null -T - -cf -) | tar -xf - -C "$tree"

start=$(date +%s)
(cd "$tree" && dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log" >&2
  echo "package.sh: the package build failed; whole log in $out/build.log" >&2
  exit 1
}
echo "Built $(cd "$out" && ls ./*.deb) in $(($(date +%s) - start)) s"

changes=$(ls "$out"/velmora-zolt_"${version}"_*.changes)
lintian -I --pedantic --fail-on error,warning "$changes" | tee "$out/lintian.log"
echo "lintian: no error or warning"

root="$out/installed"
dpkg-deb -x "$out"/velmora-zolt_"${version}"_*.deb "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --pedantic --no-net "$root"/usr/share/metainfo/*.metainfo.xml

if [ "$check" = --check ]; then
  exec "$src/tests/package/package_test.sh" "$src/build" "$out"/velmora-zolt_"${version}"_*.deb
fi
