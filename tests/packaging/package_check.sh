#!/usr/bin/env bash
# Builds the Debian package with scripts/package (which fails on a lintian
# error) and checks its metadata and contents, then unpacks it into a
# temporary folder and runs the unpacked program.
# Usage: package_check.sh BUILD_DIR VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build_dir="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

MOKEMOKE_PACKAGE_BUILD_DIR="$build_dir" "$here/../../scripts/package" >"$work/output" 2>&1 || {
    cat "$work/output" >&2
    echo "FAIL: scripts/package failed" >&2
    exit 1
}
deb="$(tail -n 1 "$work/output")"
[ "$(basename "$deb")" = "mokemoke_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"

# --- metadata
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mokemoke ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
depends="$(field Depends)"
# Qt's plugins for X11 and Wayland are loaded at run time, so no library
# dependency brings them.
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libcrypt1 libxcb1 qt6-qpa-plugins qt6-wayland; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
# Without a Japanese font every label of the dialog is boxes.
[[ ", $depends," == *", fonts-ipafont-gothic | fonts-japanese-gothic,"* ]] ||
    fail "Depends lacks a Japanese font (fonts-ipafont-gothic | fonts-japanese-gothic): $depends"
[[ "$depends" != *'${'* ]] || fail "a substitution was left in Depends: $depends"
[ -n "$(field Installed-Size)" ] || fail "no Installed-Size"

# --- contents: path, type (f file, l link, d folder) and mode
dpkg-deb -c "$deb" >"$work/listing"
while read -r path type mode; do
    line="$(awk -v p="./$path" '$6 == p' "$work/listing")"
    [ -n "$line" ] || { fail "the package lacks $path"; continue; }
    perms="${line%% *}"
    [ "${perms:0:1}" = "${type/f/-}" ] || fail "$path is not of type $type: $perms"
    [ "$mode" = - ] || [ "${perms:1:9}" = "$mode" ] || fail "$path has mode $perms"
done <<'EOF'
usr/libexec/xscreensaver/mokemoke f rwxr-xr-x
usr/bin/mokemoke l -
usr/share/xscreensaver/config/mokemoke.xml f rw-r--r--
usr/share/man/man6/mokemoke.6.gz f rw-r--r--
usr/share/applications/mokemoke.desktop f rw-r--r--
usr/share/icons/hicolor/16x16/apps/mokemoke.png f rw-r--r--
usr/share/icons/hicolor/48x48/apps/mokemoke.png f rw-r--r--
usr/share/icons/hicolor/256x256/apps/mokemoke.png f rw-r--r--
usr/share/doc/mokemoke/README.md f rw-r--r--
usr/share/doc/mokemoke/docs/gallery/readme-render.png f rw-r--r--
usr/share/doc/mokemoke/docs/design.md f rw-r--r--
usr/share/doc/mokemoke/copyright f rw-r--r--
usr/share/doc/mokemoke/changelog.gz f rw-r--r--
EOF
grep -q -- '-> \.\./libexec/xscreensaver/mokemoke$' <<<"$(grep ' \./usr/bin/mokemoke ' "$work/listing")" ||
    fail "/usr/bin/mokemoke does not link to the hack: $(grep usr/bin/mokemoke "$work/listing")"
awk '$2 != "root/root"' "$work/listing" | grep . && fail "files not owned by root"
grep -vE ' \./(usr(/.*)?)?$' "$work/listing" | awk '{ print $6 }' | grep -vE '^\./usr/(bin|libexec|share)/' &&
    fail "files outside /usr/bin, /usr/libexec and /usr/share"

# --- unpacked
root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/mokemoke"
[ "$("$program" --version)" = "mokemoke $version" ] || fail "--version of the unpacked program: $("$program" --version)"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$program" --render "$work/render.png" --size 64x48 --ticks 20 --seed 1 ||
    fail "the unpacked program could not render"
[ "$(head -c 8 "$work/render.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the render is not a PNG"
for size in 16 22 24 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/mokemoke.png"
    [ "$(file -b "$icon" | grep -oE '[0-9]+ x [0-9]+')" = "$size x $size" ] || fail "$icon: $(file -b "$icon")"
done
grep -qxF 'Icon=mokemoke' "$root/usr/share/applications/mokemoke.desktop" || fail "the desktop entry does not name the icon"
# The About box opens the README the package installs.
grep -qaF "file:///usr/share/doc/mokemoke/README.md" "$root/usr/libexec/xscreensaver/mokemoke" ||
    fail "the About link is not the installed README"
zcat "$root/usr/share/man/man6/mokemoke.6.gz" | grep -q "^\.TH MOKEMOKE 6 .*\"mokemoke $version\"" ||
    fail "the manual does not show version $version"
zcat "$root/usr/share/doc/mokemoke/changelog.gz" | head -n 1 | grep -qF "mokemoke ($version)" ||
    fail "the changelog does not start with version $version"
xml="$root/usr/share/xscreensaver/config/mokemoke.xml"
xpath() { xmllint --xpath "$1" "$xml" 2>/dev/null; }
[ "$(xpath 'string(/screensaver/@name)')" = mokemoke ] || fail "the hack description is not named mokemoke"
[ "$(xpath 'string(/screensaver/@_label)')" = もけもけポルメナ光線 ] || fail "the hack description has another title"
[ "$(xpath 'string(/screensaver/command/@arg)')" = --root ] || fail "the hack description does not pass --root"
[ "$(xpath 'count(/screensaver/string[@arg="--preset %"])')" = 1 ] || fail "the hack description offers no preset"
[ "$(xpath 'string(/screensaver/number[@arg="--ticks-per-second %"]/@default)')" = 64 ] ||
    fail "the hack description offers no pace of 64 by default"
[ "$(xpath 'string-length(normalize-space(/screensaver/_description))')" -gt 40 ] || fail "the hack description has no description"

[ "$failures" -eq 0 ] || exit 1
echo "package: all checks passed ($deb)"
