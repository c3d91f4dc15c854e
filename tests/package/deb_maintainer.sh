#!/usr/bin/env bash
# The Debian package built with a maintainer of the packager's own: the package, its changelog
# and lintian's overrides all name that maintainer, and lintian finds no override unused.
# It configures and builds a game of its own, as a packager would.
# Usage: deb_maintainer.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 work=$2 version=$3
maintainer="Pat Packager <pat@packagers.org>"
arch=$(dpkg --print-architecture)

rm -rf "$work"
mkdir -p "$work"
build=$work/build
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLINTORB_TESTS=OFF \
  -DGLINTORB_PACKAGE_MAINTAINER="$maintainer" >"$work/configure.log" 2>&1 \
  || { tail -n 20 "$work/configure.log"; fail "the build could not be configured"; }
cmake --build "$build" -j "$(nproc)" --target glintorb >"$work/build.log" 2>&1 \
  || { tail -n 40 "$work/build.log"; fail "the game did not build"; }
umask 022
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
deb=$work/deb/glintorb_${version}_$arch.deb
[ -f "$deb" ] || fail "cpack made no $deb"

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] \
  || fail "the package's maintainer is '$(dpkg-deb -f "$deb" Maintainer)', not '$maintainer'"
dpkg-deb -x "$deb" "$work/tree"
zcat "$work/tree/usr/share/doc/glintorb/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$maintainer" ] \
  || fail "the changelog's newest entry is by '$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)', not '$maintainer'"

status=0
lintian --fail-on error,warning --display-info --show-overrides --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
  || status=$?
grep -v 'running with root privileges is not recommended' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
! grep -E 'unused-override|mismatched-override' "$work/lintian.log" >/dev/null \
  || fail "lintian is told of overrides it has no use for"
echo "maintainer '$maintainer' in the package and its changelog; lintian: no error, no warning, no unused override"
