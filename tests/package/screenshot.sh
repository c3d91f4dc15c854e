#!/usr/bin/env bash
# Configures a separate tree with a screenshot address and validates the metadata it makes:
# the screenshot part appears only then, and must be as valid as the rest.
# Usage: screenshot.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 work=$2
url=https://example.org/glintorb/screenshot.png

rm -rf "$work"
cmake -S "$source_dir" -B "$work" -DGLINTORB_TESTS=OFF "-DGLINTORB_SCREENSHOT_URL=$url" >"$work.log" 2>&1 \
  || { cat "$work.log"; fail "the tree with a screenshot address does not configure"; }
metainfo=$work/data/io.github.glintorb.glintorb.metainfo.xml
grep -qF "<image>$url</image>" "$metainfo" || fail "the metadata does not show the screenshot at $url"
"$(dirname "$0")/validate.sh" metainfo "$metainfo"
rm -rf "$work" "$work.log"
