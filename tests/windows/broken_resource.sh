#!/bin/sh
# A program whose built-in form resource is broken, under Wine on an X server of the
# test's own: it says why in one line on standard error and in one message box, shows no
# game window, and ends with status 1 once the box is dismissed.
# Run as: broken_resource.sh program.exe work-directory expected-reason
set -eu
program=$1
work=$2
reason=$3

. "$(dirname "$0")/x_session.sh"
start_x_session

wine "$program" 2>"$work/said" &
game=$!
cleanup_pids="$cleanup_pids $game"
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Glintorb$' | head -n 1) \
  || fail "no message box appeared"
# Anything else the program might show has had time to appear.
sleep 2
shown=$(xdotool search --onlyvisible --name '^Glintorb$' | wc -l)
[ "$shown" -eq 1 ] || fail "$shown windows named Glintorb are shown, not the one box"
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "the box: ${WIDTH}x${HEIGHT}"
xdotool windowactivate --sync "$box"
xdotool key Return
status=0
wait "$game" || status=$?
[ "$status" -eq 1 ] || fail "the program ended with status $status, not 1"
said=$(grep '^glintorb: ' "$work/said" || true)
[ "$(printf '%s\n' "$said" | grep -c .)" -eq 1 ] || fail "the program said, not in one line: $(cat "$work/said")"
case $said in
  *"$reason"*) ;;
  *) fail "the line does not say '$reason': $said" ;;
esac
echo "one box and one line: $said"
