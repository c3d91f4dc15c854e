#!/usr/bin/env bash
# Installs the package on this machine, starts the installed game in a virtual X server,
# finds its window, quits it with Ctrl+X and removes the package again, leaving nothing.
# Usage: system.sh DEB_DIR VERSION FILE_LIST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
deb_dir=$1 version=$2 list=$3
deb=$deb_dir/glintorb_${version}_$(dpkg --print-architecture).deb

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package on the machine needs root; run the tests as root to include it"
  exit "$SKIPPED"
fi
case $(dpkg-query -W -f='${Status}' glintorb 2>/dev/null || true) in
  "" | *" not-installed" | *" config-files") ;;
  *)
    echo "SKIP: glintorb is already installed here; this test installs and removes it itself"
    exit "$SKIPPED"
    ;;
esac
mapfile -t files < <(expected_files "$list" | sed 's|^|/usr/|')
for file in "${files[@]}"; do
  if [ -e "$file" ]; then
    echo "SKIP: $file exists already; installing the package would overwrite it"
    exit "$SKIPPED"
  fi
done
[ -f "$deb" ] || fail "there is no package at $deb"

work=$(mktemp -d)
installed=0 xvfb=0 game=0
cleanup() {
  [ "$game" -eq 0 ] || kill "$game" 2>/dev/null || true
  [ "$xvfb" -eq 0 ] || kill "$xvfb" 2>/dev/null || true
  [ "$installed" -eq 0 ] || run_dpkg /dev/null -r glintorb || true
  rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg at work on the machine holds dpkg's lock for a while: wait for it.
run_dpkg() {
  local log=$1
  shift
  for _ in $(seq 60); do
    dpkg "$@" >"$log" 2>&1 && return 0
    grep -q 'dpkg frontend lock\|dpkg status database is locked' "$log" || return 1
    sleep 2
  done
  return 1
}
installed=1
run_dpkg "$work/install.log" -i "$deb" || { cat "$work/install.log"; fail "dpkg -i failed"; }
[ "$(dpkg-query -W -f='${Status} ${Version}' glintorb)" = "install ok installed $version" ] \
  || fail "dpkg does not list glintorb $version as installed"
for file in "${files[@]}"; do
  # A machine may tell dpkg to leave out documentation; everything else must be there.
  case $file in /usr/share/doc/* | /usr/share/man/*) [ -e "$file" ] || continue ;; esac
  [ -f "$file" ] || fail "$file is missing after the installation"
done
[ "$(command -v glintorb)" = /usr/games/glintorb ] || PATH=$PATH:/usr/games
[ "$(command -v glintorb)" = /usr/games/glintorb ] || fail "glintorb is not found at /usr/games"

# The installed game, in its own virtual X server.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb gave no display number"; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
mkdir -m 700 "$work/runtime"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" \
  /usr/games/glintorb >"$work/game.log" 2>&1 &
game=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Glintorb$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the installed game ended before showing a window"; }
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/game.log"; fail "no window named Glintorb appeared"; }
echo "the installed game shows window $window on $DISPLAY"
# The desktop entry's StartupWMClass must name the window's class, or docks show two icons.
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "glintorb", "glintorb"' ] || fail "the window's class is $wm_class"
grep -qx 'StartupWMClass=glintorb' /usr/share/applications/io.github.glintorb.glintorb.desktop \
  || fail "the installed desktop entry does not name the window class glintorb"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+x
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  cat "$work/game.log"
  fail "the installed game did not quit on Ctrl+X"
fi
status=0
wait "$game" || status=$?
game=0
[ "$status" -eq 0 ] || { cat "$work/game.log"; fail "the installed game ended with status $status"; }
echo "the installed game quit on Ctrl+X"

run_dpkg "$work/remove.log" -r glintorb || { cat "$work/remove.log"; fail "dpkg -r failed"; }
installed=0
case $(dpkg-query -W -f='${Status}' glintorb 2>/dev/null || true) in
  "" | *" not-installed") ;;
  *) fail "dpkg still knows glintorb as: $(dpkg-query -W -f='${Status}' glintorb)" ;;
esac
for file in "${files[@]}"; do
  [ ! -e "$file" ] || fail "$file is still there after the removal"
done
[ ! -e /usr/share/doc/glintorb ] || fail "/usr/share/doc/glintorb is still there after the removal"
echo "glintorb $version installed, ran and was removed cleanly"
