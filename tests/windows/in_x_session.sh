#!/bin/sh
# Runs a Windows program under Wine on an X server of the test's own, for tests that need
# real windows; the program's status is the test's.
# Run as: in_x_session.sh program.exe work-directory [arguments]
set -eu
program=$1
work=$2
shift 2

. "$(dirname "$0")/x_session.sh"
start_x_session

wine "$program" "$@"
