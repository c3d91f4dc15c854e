# Shared by the project's scripts: package installation and the build directory.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${GLINTORB_BUILD_DIR:-$ROOT/build}
JOBS=$(nproc 2>/dev/null || echo 2)

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages given that are not installed yet; does nothing when all are.
# With GLINTORB_NO_INSTALL set it installs nothing: it names the missing ones and fails
# (the tests run the scripts so, as they never change the machine).
need_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -n "${GLINTORB_NO_INSTALL:-}" ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" </dev/null
}

# qt6-wayland: the game is a native Wayland client on a Wayland desktop; the private Qt
# headers and libwayland-dev let it flush its frames to the compositor itself.
BUILD_PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
  libxkbcommon-dev libwayland-dev libxcb1-dev qt6-wayland fonts-dejavu-core librsvg2-bin)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils
  imagemagick clang libclang-rt-14-dev python3 devscripts valgrind
  desktop-file-utils appstream lintian dpkg-dev file man-db python3-xlib dbus-x11
  sway grim strace git openbox weston mutter kwin-wayland kwin-style-breeze dbus-daemon)

# The page (WebAssembly through Emscripten, its tests under node, in Chromium and in Firefox ESR).
# Debian's npm comes apart from its nodejs; a nodejs from elsewhere (nodesource) brings
# its own npm and conflicts with Debian's, so npm is asked for only where none is found.
# WebKitGTK, Safari's engine, is driven from Python under Xvfb; Firefox through puppeteer's
# WebDriver BiDi.
WEB_PACKAGES=(emscripten nodejs googletest librsvg2-bin chromium firefox-esr python3 python3-gi
  gir1.2-webkit2-4.1 python3-xlib xvfb xdotool)
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(npm)

# Windows: cross-built with mingw-w64 (posix threads, for GoogleTest from Debian's sources),
# tested under Wine on Xvfb with openbox, packed as a zip and an NSIS installer, signed with
# osslsigncode when given a certificate (openssl makes the tests' own).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 nsis
  openbox xvfb xdotool librsvg2-bin python3 util-linux osslsigncode openssl)

# Configures and builds the Windows build directory with the mingw-w64 toolchain; extra
# arguments go to CMake.
build_windows_tree() {
  local dir=$1
  shift
  build_tree "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" "$@"
}

# The sanitized build (AddressSanitizer and UndefinedBehaviorSanitizer) that the tests and
# the random play run.
SANITIZE_OPTIONS=(-DCMAKE_BUILD_TYPE=Debug -DGLINTORB_SANITIZE=ON -DGLINTORB_TESTS=ON
  -DGLINTORB_TESTS_CHANGE_MACHINE=OFF)

# Runs a command, shell functions included, with the sanitizers set so that a report ends
# the program at once and leaks are looked for at its end; the caller's shell is kept.
with_sanitizer_options() {
  local ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
  local LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
  export ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
  "$@"
}

# Configures and builds one build directory; extra arguments go to CMake.
build_tree() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Configures one build directory and builds only the target given after it (and what that
# target needs); extra arguments go to CMake.
build_target() {
  local dir=$1 target=$2
  shift 2
  cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$target"
}

# Configures and builds the page's build directory with Emscripten; extra arguments go
# to CMake. The page is what goes out: it is built small, for size, unless told otherwise.
build_web_tree() {
  local dir=$1
  shift
  emcmake cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/emscripten.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
