# Sourced by the Windows tests: a Wine home and prefix of the test's own under a work
# directory, an X server of its own with openbox managing its windows, and everything
# started here taken down at the end. Set work= before sourcing; then call
# start_x_session, and add the pid of anything else started to cleanup_pids.

rm -rf "$work"
mkdir -p "$work/home"
HOME=$work/home
WINEPREFIX=$work/prefix
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINEDEBUG=-all
export HOME WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
unset DISPLAY WAYLAND_DISPLAY

cleanup_pids=
finish() {
  wineserver -k 2>/dev/null || true
  for pid in $cleanup_pids; do
    kill "$pid" 2>/dev/null || true
  done
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  limit=$1
  shift
  waited=0
  until "$@"; do
    [ "$waited" -lt "$((limit * 10))" ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

start_x_session() {
  wineboot -i >/dev/null 2>&1
  wineserver -w
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  cleanup_pids="$cleanup_pids $!"
  wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  openbox >/dev/null 2>&1 &
  cleanup_pids="$cleanup_pids $!"
}
