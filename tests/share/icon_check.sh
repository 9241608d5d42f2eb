#!/usr/bin/env bash
# The committed icons are what scripts/icon makes with this build: the same
# sizes, and every pixel (colour and transparency) the same.
# Usage: icon_check.sh PROGRAM
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$root/scripts/icon" "$1" "$work" >/dev/null

failures=0
committed="$(cd "$root/share/icons" && find hicolor -name '*.png' | sort)"
fresh="$(cd "$work" && find hicolor -name '*.png' | sort)"
if [ "$committed" != "$fresh" ]; then
    echo "FAIL: the committed icons are not the sizes scripts/icon makes:" >&2
    diff <(echo "$committed") <(echo "$fresh") >&2 || true
    failures=1
fi
for icon in $fresh; do
    [ -f "$root/share/icons/$icon" ] || continue
    # compare prints the number of differing pixels; it exits 1 when some differ.
    differing="$(compare -metric AE "$root/share/icons/$icon" "$work/$icon" null: 2>&1)" || true
    if [ "$differing" != 0 ]; then
        echo "FAIL: $icon: $differing pixels differ from a fresh scripts/icon (run it and commit the icons)" >&2
        failures=1
    fi
done
# The Windows icon: the same images, one by one.
for i in 0 1 2 3 4; do
    differing="$(compare -metric AE "$root/share/icons/mokemoke.ico[$i]" "$work/mokemoke.ico[$i]" null: 2>&1)" || true
    if [ "$differing" != 0 ]; then
        echo "FAIL: mokemoke.ico image $i: $differing pixels differ from a fresh scripts/icon" >&2
        failures=1
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "icons: all $(echo "$fresh" | wc -l) and mokemoke.ico are what scripts/icon makes"
