#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its fields and contents, among them what
# only the package carries (compressed manual page, changelog, copyright); lintian must
# report neither an error nor a warning.
# Usage: deb.sh BUILD_DIR OUT_DIR VERSION FILE_LIST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 out=$2 version=$3 list=$4
arch=$(dpkg --print-architecture)

rm -rf "$out"
mkdir -p "$out"
# A group-writable umask must not leak into the modes the package installs with.
umask 002
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
  || { cat "$out/cpack.log"; fail "cpack could not build the package"; }
deb=$out/glintorb_${version}_$arch.deb
[ -f "$deb" ] || { ls -l "$out"; fail "cpack made no $deb"; }
echo "built $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glintorb ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
# dpkg-shlibdeps must have found the libraries the game links, with their versions.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )${library//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The Wayland platform is loaded at run time, so only the package itself can name it; the
# game runs through XWayland without it, so it is recommended, not required.
recommends=$(field Recommends)
grep -Eq "(^|, )qt6-wayland(,|$| )" <<<"$recommends" || fail "Recommends lacks qt6-wayland: $recommends"
! grep -Eq "(^|, )qt6-wayland(,|$| )" <<<"$depends" || fail "Depends requires qt6-wayland: $depends"
description=$(field Description)
[ "$(sed -n 1p <<<"$description")" = "Keyboard puzzle: turn three bubbles, clear lines of three" ] \
  || fail "the synopsis is '$(sed -n 1p <<<"$description")'"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the package has no long description"

# The files, their owner and their modes, as dpkg will lay them down.
dpkg-deb -c "$deb" >"$out/contents"
expected_files "$list" | sed 's|^|usr/|' >"$out/expected"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$out/contents" | LC_ALL=C sort >"$out/found"
compare_file_lists "the package" "$out/expected" "$out/found"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$out/contents" \
  || fail "the package holds files not owned by root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print; bad = 1 }
     $1 ~ /^-/ && $6 ~ /^\.\/usr\/games\// && $1 != "-rwxr-xr-x" { print; bad = 1 }
     $1 ~ /^-/ && $6 !~ /^\.\/usr\/games\// && $1 != "-rw-r--r--" { print; bad = 1 }
     END { exit bad }' "$out/contents" || fail "the package holds entries with unusual modes"
dpkg-deb -x "$deb" "$out/tree"
! readelf -S "$out/tree/usr/games/glintorb" | grep -Eq '\.debug_|\.comment' \
  || fail "the packaged game is not stripped of its debugging sections and compiler notes"

# Debian's compressed documents: gzip at the highest level (flag 2) with no time stamp.
check_gzip() {
  gzip -t "$1" || fail "$1 is not a sound gzip file"
  [ "$(od -An -tu1 -j4 -N5 "$1" | tr -s ' ')" = " 0 0 0 0 2" ] \
    || fail "$1 is not compressed with gzip -9n (time stamp or level)"
}
man=$out/tree/usr/share/man/man6/glintorb.6.gz
check_gzip "$man"
zcat "$man" | grep -q "^\.TH GLINTORB 6 [0-9-]* \"Glintorb $version\"" \
  || fail "the packaged manual page's title line does not name section 6 and version $version"
doc=$out/tree/usr/share/doc/glintorb
check_gzip "$doc/changelog.gz"
zcat "$doc/changelog.gz" >"$out/changelog"
[ "$(dpkg-parsechangelog -l "$out/changelog" -S Version)" = "$version" ] \
  || fail "the changelog's newest entry is not version $version"
head -n 1 "$doc/copyright" \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in Debian's machine-readable format"
dpkg-deb -f "$deb" >"$out/control"
placeholders=$(placeholder_addresses "$out/control" "$doc/copyright" "$out/changelog")
[ -z "$placeholders" ] || fail "the package names placeholder addresses: $placeholders"

# lintian warns that it runs as root; that is its own remark, not one about the package.
status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 \
  || status=$?
grep -v 'running with root privileges is not recommended' "$out/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
! grep -E 'unused-override|mismatched-override' "$out/lintian.log" >/dev/null \
  || fail "lintian is told of overrides it has no use for"
echo "lintian: no error, no warning, no unused override"
