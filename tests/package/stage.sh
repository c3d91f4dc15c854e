#!/usr/bin/env bash
# Installs the build into a staging directory as a plain installation does, and checks every
# file, its place, mode and content.
# Usage: stage.sh BUILD_DIR STAGE_DIR VERSION FILE_LIST
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 stage=$2 version=$3 list=$4
app_id=io.github.glintorb.glintorb

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
[ "$(ls -A "$stage")" = usr ] || fail "the installation wrote outside its prefix: $(ls -A "$stage")"

usr=$stage/usr
expected_files "$list" >"$stage.expected"
(cd "$usr" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$stage.found"
compare_file_lists "the staged installation" "$stage.expected" "$stage.found"

while read -r file; do
  mode=$(stat -c %a "$usr/$file")
  case $file in
    games/*) want=755 ;;
    *) want=644 ;;
  esac
  [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
done <"$stage.expected"
[ "$(head -c 4 "$usr/games/glintorb" | od -An -c | tr -d ' ')" = 177ELF ] \
  || fail "games/glintorb is not an ELF executable"

# The desktop entry, its icon, the AppStream component and the window class belong together.
desktop=$usr/share/applications/$app_id.desktop
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = glintorb ] || fail "the desktop entry runs '$(entry Exec)', not the installed glintorb"
[ "$(entry Icon)" = "$app_id" ] || fail "the desktop entry's icon is '$(entry Icon)', not $app_id"
[ "$(entry StartupWMClass)" = glintorb ] || fail "the desktop entry expects the window class '$(entry StartupWMClass)'"
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
grep -q "<id>$app_id</id>" "$metainfo" || fail "the AppStream component's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the AppStream component does not launch $app_id.desktop"
! grep -n '@' "$metainfo" || fail "the AppStream metadata still holds a template variable"
first_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$first_release" = "$version" ] || fail "the newest AppStream release is '$first_release', not $version"
placeholders=$(placeholder_addresses "$desktop" "$metainfo" "$usr/share/man/man6/glintorb.6")
[ -z "$placeholders" ] || fail "the installation names placeholder addresses: $placeholders"

# Names the colour of an opaque RGBA pixel, roughly; the rim of each bubble is darker.
colour_name() {
  local r g b a
  read -r r g b a <<<"$1"
  if ((a < 255)); then echo transparent
  elif ((r > 180 && g < 100 && b < 100)); then echo red
  elif ((b > 180 && r < 100 && g < 100)); then echo blue
  elif ((g > 180 && r < 120 && b < 120)); then echo lime
  elif ((r < 40 && g < 40 && b < 40)); then echo black
  else echo "other($1)"
  fi
}

# A point of the 128-unit drawing, in pixels of the icon at hand.
at() { echo "$(($1 * n / 128)),$(($2 * n / 128))"; }

# Where an icon shows the red, blue and lime bubbles and the cursor: in the sizes drawn
# pixel by pixel, at pixels of their own; in the others, where the large drawing puts them.
probe_points() {
  case $1 in
    16) echo "1,3 13,5 8,10 7,3" ;;
    24) echo "1,7 14,9 12,14 11,6" ;;
    *) echo "$(at 37 38) $(at 91 38) $(at 54 102) $(at 64 50)" ;;
  esac
}

# Each PNG has its directory's size and a transparent corner; the larger ones and those
# drawn pixel by pixel show the red, blue and lime bubbles and the black cursor.
for png in "$usr"/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r width height < <(png_size "$png")
  [ "${width}x${height}" = "$size" ] || fail "$png is ${width}x${height}"
  n=$width
  read -r -a corner < <(python3 "$(dirname "$0")/png_probe.py" "$png" 0,0 | sed -n 2p)
  [ "${corner[3]}" = 0 ] || fail "$png has an opaque corner (${corner[*]})"
  [ "$n" -ge 48 ] || [ "$n" = 16 ] || [ "$n" = 24 ] || continue
  read -r -a points <<<"$(probe_points "$n")"
  mapfile -t colours < <(python3 "$(dirname "$0")/png_probe.py" "$png" "${points[@]}" | tail -n +2)
  names=()
  for rgba in "${colours[@]}"; do
    names+=("$(colour_name "$rgba")")
  done
  [ "${names[*]}" = "red blue lime black" ] \
    || fail "$png: the bubbles and the cursor are ${names[*]}, not red blue lime black"
done

# The sizes drawn pixel by pixel come out crisp: every pixel clear, or opaque in one of its
# drawing's colours; none blended, as a scaled-down drawing would be.
for size in 16 24; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  drawing=$(dirname "$0")/../../data/icons/glintorb-$size.svg
  palette=" $(grep -o 'fill="#[0-9a-fA-F]\{6\}"' "$drawing" | cut -d'"' -f2 | tr 'A-F' 'a-f' | tr '\n' ' ')"
  pixels=()
  for ((y = 0; y < size; y++)); do
    for ((x = 0; x < size; x++)); do
      pixels+=("$x,$y")
    done
  done
  blended=0
  while read -r r g b a; do
    ((a == 0)) && continue
    colour=$(printf '#%02x%02x%02x' "$r" "$g" "$b")
    if ((a != 255)) || [[ $palette != *" $colour "* ]]; then
      blended=$((blended + 1))
    fi
  done < <(python3 "$(dirname "$0")/png_probe.py" "$png" "${pixels[@]}" | tail -n +2)
  [ "$blended" = 0 ] || fail "$png: $blended pixels are not in the colours of $drawing"
done

# The manual page as installed: plain roff, with its section and version, and no warning.
man=$usr/share/man/man6/glintorb.6
grep -q "^\.TH GLINTORB 6 [0-9-]* \"Glintorb $version\"" "$man" \
  || fail "the manual page's title line does not name section 6 and version $version"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about the manual page: $warnings"
# Rendered wide, so no line breaks or hyphens split what each key and menu item is said to do.
page=$(LC_ALL=C.UTF-8 MANWIDTH=500 man -l "$man" 2>/dev/null | col -bx | tr -s '[:space:]' ' ')
for words in "Left, Right, Up, Down Move the cursor" \
  "Y or Space Turn the three bubbles under the cursor counter-clockwise." \
  "X Turn the three bubbles under the cursor clockwise." \
  "Ctrl+N Start a new game" "Ctrl+X Quit the game." \
  "Game → New Start a new game at once (Ctrl+N)." "Game → Exit Quit the game (Ctrl+X)." \
  "Help → Info Show" "Help → Instructions Show" "A black triangular cursor" \
  "takes no command-line arguments and ignores any it is given." \
  "The same holds for Alt+G and Ctrl+X pressed before the first game"; do
  grep -qF -- "$words" <<<"$page" || fail "the manual page does not say '$words'"
done

echo "staged installation in $stage: $(wc -l <"$stage.expected") files, all in place"
