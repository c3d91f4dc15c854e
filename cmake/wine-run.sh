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
WINEDEBUG=${WINEDEBUG:--all}
export HOME WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
# The first run makes the prefix; runs started meanwhile wait for it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  flock "$dir/wine/home" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i && wineserver -w; }' >/dev/null 2>&1
fi
exec wine "$@"
