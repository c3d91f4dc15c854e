#!/bin/sh
# The Windows installer under Wine, in a home and prefix of this test's own and an X
# server of its own: a silent install puts the program, its Start Menu entry and its
# uninstall entry in place; the installed program starts and ends with status 0 when told
# Ctrl+X; a silent uninstall (which re-runs itself from a temporary folder, so it is
# waited for) leaves none of them behind.
# Run as: installer.sh setup.exe work-directory
set -eu
setup=$1
work=$2

. "$(dirname "$0")/x_session.sh"
start_x_session

# Windows's folders as Unix paths.
folder() {
  winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null
}
programs=$(folder LOCALAPPDATA)/Programs/Glintorb
menu_entry="$(folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Glintorb.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glintorb'
has_key() {
  wine reg query "$key" /v "$1" >"$work/reg.out" 2>/dev/null
}

wine "$setup" /S || fail "the silent install ended with status $?"
wineserver -w
for file in glintorb.exe README.txt LICENSE.txt uninstall.exe; do
  [ -f "$programs/$file" ] || fail "the install left no $programs/$file"
done
[ -f "$menu_entry" ] || fail "the install made no Start Menu entry $menu_entry"
has_key UninstallString || fail "the install wrote no uninstall entry $key"
grep -q 'uninstall.exe' "$work/reg.out" || fail "the uninstall entry names no uninstaller: $(cat "$work/reg.out")"
has_key DisplayName && grep -q 'Glintorb' "$work/reg.out" || fail "the uninstall entry has no DisplayName Glintorb"
cmp -s "$programs/glintorb.exe" "$(dirname "$setup")/windows/package/glintorb.exe" \
  || fail "the installed glintorb.exe is not the stripped program"
echo "installed: $programs, $menu_entry, $key"

wine "$programs/glintorb.exe" &
game=$!
cleanup_pids="$cleanup_pids $game"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Glintorb$' | head -n 1) \
  || fail "the installed program showed no window"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers ctrl+x
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status after Ctrl+X"
echo "the installed program started and ended with status 0"

wine "$programs/uninstall.exe" /S || fail "the silent uninstall ended with status $?"
gone() {
  [ ! -e "$programs" ] && [ ! -e "$menu_entry" ] && ! has_key UninstallString
}
wait_for 60 gone || {
  [ ! -e "$programs" ] || fail "the uninstall left $(ls -A "$programs" | tr '\n' ' ')in $programs"
  [ ! -e "$menu_entry" ] || fail "the uninstall left the Start Menu entry"
  fail "the uninstall left its registry entry $key"
}
wineserver -w
echo "uninstalled: nothing left"
