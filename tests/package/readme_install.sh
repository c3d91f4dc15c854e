#!/usr/bin/env bash
# The README's commands in its order: scripts/play builds the game (here with no display, so
# it stops there), then `cmake --install build` installs what the README lists, into a
# staging directory instead of /usr/local.
# Usage: readme_install.sh SOURCE_DIR WORK_DIR FILE_LIST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 work=$2 list=$3

rm -rf "$work"
mkdir -p "$work"
build=$work/build
# The test must not install anything, so a missing package is a skip.
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM GLINTORB_BUILD_DIR="$build" GLINTORB_NO_INSTALL=1 \
     "$source_dir/scripts/play" >"$work/play.log" 2>&1; then
  fail "scripts/play started the game with no display"
fi
if grep -q '^Missing Debian packages:' "$work/play.log"; then
  echo "SKIP: $(grep '^Missing Debian packages:' "$work/play.log")"
  exit "$SKIPPED"
fi
grep -q 'needs a graphical display' "$work/play.log" || { tail -n 40 "$work/play.log"; fail "scripts/play did not build the game"; }

stage=$work/stage
DESTDIR="$stage" cmake --install "$build" >"$work/install.log" 2>&1 \
  || { tail -n 20 "$work/install.log"; fail "cmake --install failed after scripts/play"; }
[ "$(ls -A "$stage")" = usr ] && [ "$(ls -A "$stage/usr")" = local ] \
  || fail "the installation did not go under /usr/local: $(cd "$stage" && find . -maxdepth 2)"
expected_files "$list" >"$work/expected"
(cd "$stage/usr/local" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/found"
compare_file_lists "the installation after scripts/play" "$work/expected" "$work/found"
echo "scripts/play, then cmake --install: $(wc -l <"$work/found") files under /usr/local"
