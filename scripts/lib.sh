# Shared by the scripts: installing Debian packages that are missing, and
# configuring and building one build folder.

# Installs the named Debian packages that are not installed yet; runs
# apt-get update once, and only when something is missing.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs (Qt's Wayland plugin for
# Wayland sessions, a Japanese font for the dialog).
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev libcrypt-dev libxcb1-dev libxcb-shm0-dev zlib1g-dev libwebp-dev
    fonts-ipafont-gothic)
# What the tests need on top: the fuzzers' compiler and runtime, a virtual X
# server with xrandr, headless Wayland compositors (weston, sway), an idle
# daemon and a virtual keyboard for them, two window managers to start under
# the saver (twm, openbox) and Xorg's dummy driver, whose screen can change.
TEST_PACKAGES=(clang libclang-rt-14-dev xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick xscreensaver
    xscreensaver-gl weston sway swayidle wtype twm openbox xserver-xorg-core xserver-xorg-video-dummy)
# What the Windows build and its tests need: the cross compiler (posix thread
# model), GoogleTest's and zlib's for it, Wine to run what it makes,
# Python for the scripts that run it there, and the virtual X server and
# Japanese font the settings dialog's tests show it with.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64 googletest libz-mingw-w64-dev wine wine64 python3 xvfb
    fonts-ipafont-gothic)
# What making the Windows installer and zip needs (scripts/package-windows).
WINDOWS_PACKAGE_PACKAGES=(nsis zip binutils-mingw-w64-x86-64)
# What making and checking the Debian package needs, and the manual's check.
PACKAGE_PACKAGES=(dpkg-dev lintian man-db file libxml2-utils)

# What the page needs (scripts/build-web), and its tests: the browser they
# drive and node (npm for playwright-core comes with a node of NodeSource's,
# Debian's is the package npm; scripts/test-web installs it when missing).
WEB_PACKAGES=(emscripten cmake ninja-build python3)
WEB_TEST_PACKAGES=(chromium nodejs)

# configure_and_build FOLDER [cmake options...]
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What the work tree holds beyond its last commit: the changed and untracked
# files with a digest of their contents, so that a run can tell whether it
# changed the tree (empty outside a git work tree).
work_tree_state() {
    git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1 || return 0
    git -C "$ROOT" status --porcelain=v1 --untracked-files=all | while IFS= read -r line; do
        local path="${line:3}"
        if [ -f "$ROOT/$path" ]; then
            echo "$line $(sha256sum "$ROOT/$path" | cut -c1-16)"
        else
            echo "$line"
        fi
    done
}
