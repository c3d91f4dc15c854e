#!/usr/bin/env bash
# Validates the staged desktop entry, the AppStream metadata, or the staged tree as a whole
# (the metadata with the desktop entry it names) with Debian's validators; any message at
# all, even a hint, fails the test.
# Usage: validate.sh desktop|metainfo FILE, or validate.sh tree STAGE_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
kind=$1 file=$2
[ -e "$file" ] || fail "$file does not exist"

case $kind in
  desktop)
    status=0
    output=$(desktop-file-validate "$file" 2>&1) || status=$?
    echo "desktop-file-validate $file: status $status${output:+, said:}"
    [ -z "$output" ] || echo "$output"
    if [ "$status" -ne 0 ] || [ -n "$output" ]; then
      fail "the desktop entry is not clean"
    fi
    ;;
  metainfo | tree)
    command=validate
    [ "$kind" = metainfo ] || command=validate-tree
    # Metadata that names no web address is validated as a packager would, with the
    # network allowed (there is nothing to fetch); any other without it, so that no test
    # needs the network.
    network=(--no-net)
    if [ "$kind" = metainfo ] && ! grep -q '://' "$file"; then
      network=()
    fi
    status=0
    output=$(appstreamcli "$command" "${network[@]}" --pedantic --explain "$file" 2>&1) || status=$?
    echo "$output"
    [ "$status" -eq 0 ] || fail "appstreamcli rejects the metadata (status $status)"
    ! grep -Eq '^[EWIP]: ' <<<"$output" || fail "appstreamcli has remarks on the metadata"
    ;;
  *)
    fail "unknown kind $kind"
    ;;
esac
