#!/bin/sh
# Runs a cross-built Windows program under Wine with a home and a prefix of the build
# tree's own (wine/home and wine/prefix beside its CMakeCache.txt), so that nothing of the
# machine's own Wine or desktop menus is touched. Run as: wine-run.sh program.exe [args]
set -eu
program=$1
dir=$(cd "$(dirname "$program")" && pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
  dir=$(dirname "$dir")
done
if [ "$dir" = / ]; then
  dir=${TMPDIR:-/tmp}/glintorb-wine-$(id -u)
fi
mkdir -p "$dir/wine/home"
HOME=$dir/wine/home
WINEPREFIX=$dir/wine/prefix
# No Mono or Gecko installer, no menu entries or file associations on the machine.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Of Wine's own log only its errors: they tell why Wine ended a program, should it.
WINEDEBUG=${WINEDEBUG:--all,err+all}
export HOME WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
# The first run makes the prefix; runs started meanwhile wait for it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  flock "$dir/wine/home" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i && wineserver -w; }' >/dev/null 2>&1
fi
# Now and then Wine ends a program before it runs, with a failure status and nothing
# written (once in a CI run here, in 0.02 s). Such a start is tried once more, and says so
# with what Wine logged of it. A program that ran has written something of its own
# (GoogleTest always does), so no failure of a program's own is tried again.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
}
# A line of Wine's own log: thread, class, channel; before a process's first thread is set
# up, Wine writes its lines without the thread.
wine_log='^\([0-9a-f]\{4\}:\)\{0,1\}\(err\|warn\|fixme\|trace\):'
run "$@"
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && ! grep -qv "$wine_log" "$err"; then
  echo "wine-run.sh: Wine ended $1 with status $status before it wrote anything; starting it once more." \
    "Wine's log of it: $(cat "$err")" >&2
  run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$status"
