#!/usr/bin/env bash
# The built manual: man renders it without a warning, it carries the
# program's version, and it names every option that --help shows.
# Usage: manual_check.sh PROGRAM MANUAL.6.gz
set -euo pipefail
program="$1"
manual="$2"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)" ||
    fail "man could not render $manual"
[ -z "$warnings" ] || fail "man warns: $warnings"

source="$(zcat "$manual")"
version="$("$program" --version)"
title="$(grep '^\.TH ' <<<"$source")"
[[ "$title" == *"\"$version\""* ]] || fail "the manual's title line does not show \"$version\": $title"

# Every option word of --help (--name, and the single-dash -name words),
# as the manual spells it, with each "-" escaped.
help="$("$program" --help)"
options="$(grep -oE '(^|[ ,])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[ ,]*//' | sort -u)"
[ -n "$options" ] || fail "no options found in --help"
while IFS= read -r option; do
    spelled="${option//-/\\-}"
    grep -qF -- "$spelled" <<<"$source" || fail "--help shows $option, the manual does not"
done <<<"$options"

[ "$failures" -eq 0 ] || exit 1
echo "manual: all checks passed"
