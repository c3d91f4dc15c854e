#!/usr/bin/env bash
# Clones the repository twice, into directories of different names and depths, packages each
# clone with scripts/package, and requires the two Debian packages (and whatever else it
# packages) to be identical byte for byte: no path, time or owner of the machine may leak
# into them.
# Usage: reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source_dir=$1 work=$2

command -v git >/dev/null || { echo "SKIP: git not found: install the Debian package git"; exit "$SKIPPED"; }
git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null \
  || { echo "SKIP: $source_dir is not a git checkout with a commit"; exit "$SKIPPED"; }

rm -rf "$work"
first=$work/one/glintorb
second=$work/two/a-longer-directory/glintorb
for clone in "$first" "$second"; do
  git -c advice.detachedHead=false clone --quiet --no-hardlinks "$source_dir" "$clone"
done
echo "packaging commit $(git -C "$first" rev-parse HEAD) in $first and $second"

# One after the other, so that the clock has moved on between them, each in its own clone's
# build tree and with the package's default dates. The test must not install anything, so a
# missing package is a skip.
for clone in "$first" "$second"; do
  if ! (cd "$clone" && env -u GLINTORB_BUILD_DIR -u SOURCE_DATE_EPOCH GLINTORB_NO_INSTALL=1 \
          scripts/package >"$clone.deb-path" 2>"$clone.log"); then
    if grep -q '^Missing Debian packages:' "$clone.log"; then
      echo "SKIP: $(grep '^Missing Debian packages:' "$clone.log")"
      exit "$SKIPPED"
    fi
    tail -n 40 "$clone.log"
    fail "scripts/package failed in $clone"
  fi
done

# scripts/package prints the path of each package it made, one a line: the Debian package
# first, then any others (the Windows ones). Each must match its twin byte for byte.
mapfile -t made_first <"$first.deb-path"
mapfile -t made_second <"$second.deb-path"
[ "${#made_first[@]}" -ge 1 ] && [[ ${made_first[0]} == *.deb ]] || fail "scripts/package printed no Debian package first"
[ "${#made_first[@]}" = "${#made_second[@]}" ] || fail "the two runs made ${#made_first[@]} and ${#made_second[@]} packages"
differing=0
for index in "${!made_first[@]}"; do
  one=${made_first[index]} two=${made_second[index]}
  [ "$(basename "$one")" = "$(basename "$two")" ] || fail "the runs made $(basename "$one") and $(basename "$two")"
  if cmp "$one" "$two"; then
    echo "identical: $(basename "$one") $(sha256sum <"$one" | cut -d' ' -f1)"
    continue
  fi
  differing=$((differing + 1))
  [[ $one == *.deb ]] || continue
  # Say where the Debian packages differ, as far as the tools at hand can tell.
  for deb in "$one" "$two"; do
    mkdir -p "$deb.tree"
    dpkg-deb -R "$deb" "$deb.tree"
    ar tv "$deb" >"$deb.members"
    dpkg-deb -c "$deb" >"$deb.contents"
  done
  diff "$one.members" "$two.members" || true
  diff "$one.contents" "$two.contents" || true
  diff -r "$one.tree" "$two.tree" || true
  if command -v readelf >/dev/null; then
    for deb in "$one" "$two"; do
      readelf -n "$deb.tree/usr/games/glintorb" | grep 'Build ID' || true
    done
  fi
done
[ "$differing" = 0 ] || fail "$differing of the ${#made_first[@]} packages differ between the two clones"
one=${made_first[0]}

# The Debian package's dates are the last commit's.
commit_date=$(TZ=UTC date -d "@$(git -C "$first" log -1 --format=%ct)" '+%F %T')
dates=$(dpkg-deb --fsys-tarfile "$one" | TZ=UTC tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
[ "$dates" = "$commit_date" ] || fail "the files in the package are dated $dates, not $commit_date (the last commit)"
echo "every file in the Debian package is dated $commit_date, the last commit's date"
rm -rf "$work"
