#!/bin/sh
# The Windows installer under Wine, in a home and prefix of this test's own and an X
# server of its own: a silent install puts the program, its Start Menu entry and its
# uninstall entry (with the folder's size) in place; the installed program starts and ends
# with status 0 when told Ctrl+X; an install or uninstall while the installed game runs
# fails and leaves the installation whole and the game running, and once the game is closed
# it goes through; a silent uninstall (which re-runs itself from a temporary folder, so it
# is waited for) leaves none of them behind.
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

# The size Apps shows: the folder's, in KiB.
has_key EstimatedSize || fail "the uninstall entry has no EstimatedSize"
estimated=$(($(tr -d '\r' <"$work/reg.out" | awk '$1 == "EstimatedSize" { print $3 }')))
held=$(($(cat "$programs"/* | wc -c) / 1024))
[ "$estimated" -ge $((held - 4)) ] && [ "$estimated" -le $((held + 4)) ] \
  || fail "EstimatedSize is $estimated KiB; the folder holds $held KiB"
echo "EstimatedSize: $estimated KiB, the folder $held KiB"

# The installed game started; game and window are its process and its window.
start_game() {
  wine "$programs/glintorb.exe" &
  game=$!
  cleanup_pids="$cleanup_pids $game"
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Glintorb$' | head -n 1) \
    || fail "the installed program showed no window"
}
end_game() {
  kill -0 "$game" 2>/dev/null || fail "the installed game is no longer running ($1)"
  xdotool windowactivate --sync "$window"
  xdotool key --clearmodifiers ctrl+x
  status=0
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || fail "the installed program ended with status $status after Ctrl+X ($1)"
}
start_game
end_game "the first start"
echo "the installed program started and ended with status 0"

# An older game installed and running: a new install must neither claim success nor leave
# half of itself.
new=$work/new-glintorb.exe
old=$work/old-glintorb.exe
cp "$programs/glintorb.exe" "$new"
{ cat "$new"; printf 'an older build'; } >"$old"
cp "$old" "$programs/glintorb.exe"
start_game
refused=0
wine "$setup" /S || refused=$?
[ "$refused" -ne 0 ] || fail "the silent install over the running game ended with status 0"
cmp -s "$programs/glintorb.exe" "$old" || fail "the install over the running game changed glintorb.exe"
for file in README.txt LICENSE.txt uninstall.exe; do
  [ -f "$programs/$file" ] || fail "the install over the running game left no $file"
done
end_game "after the install over it"
echo "the install over the running game ended with status $refused and left the old game whole and running"
wine "$setup" /S || fail "the silent install after the game was closed ended with status $?"
wineserver -w
cmp -s "$programs/glintorb.exe" "$new" || fail "the install after the game was closed left the old glintorb.exe"
echo "the install after the game was closed put the new glintorb.exe in place"

# Uninstalling while the game runs, in place (_?= makes the uninstaller run itself and give
# its status, rather than a copy in a temporary folder).
start_game
refused=0
wine "$programs/uninstall.exe" /S "_?=$(winepath -w "$programs")" || refused=$?
[ "$refused" -ne 0 ] || fail "the silent uninstall of the running game ended with status 0"
for file in glintorb.exe README.txt LICENSE.txt uninstall.exe; do
  [ -f "$programs/$file" ] || fail "the uninstall of the running game removed $file"
done
[ -f "$menu_entry" ] || fail "the uninstall of the running game removed the Start Menu entry"
has_key UninstallString || fail "the uninstall of the running game removed the uninstall entry"
end_game "after the uninstall of it"
echo "the uninstall of the running game ended with status $refused and left the game whole and running"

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
