# Helpers shared by the package tests. Sourced, not run.
# shellcheck shell=bash

# ctest counts this exit status as a skipped test.
# shellcheck disable=SC2034 # read by the scripts that source this file
SKIPPED=77

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The expected files, relative to the prefix, without the list's comment lines.
expected_files() {
  grep -v '^#' "$1"
}

# Prints the differences between the expected and the found file lists and fails if any.
compare_file_lists() {
  local what=$1 expected=$2 found=$3
  if ! diff -u --label expected "$expected" --label "$what" "$found"; then
    fail "$what does not hold exactly the expected files (- missing, + unexpected)"
  fi
}

# Prints each web or mail address in the files given at a name that is reserved for examples
# or never resolves (.invalid, .test, .example, example.com): a placeholder, not an address.
placeholder_addresses() {
  grep -HnoE '(https?://|@)([A-Za-z0-9-]+\.)*(([A-Za-z0-9-]+\.)(invalid|test|example)|example\.(com|net|org))\b' "$@" \
    || true
}

# Width and height of a PNG file, from its header.
png_size() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/png_probe.py" "$1" | head -n 1
}
