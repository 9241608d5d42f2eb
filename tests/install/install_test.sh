#!/usr/bin/env bash
# Runs scripts/install and scripts/install --uninstall in temporary homes and
# checks what they leave there. MOKEMOKE_BUILT_DIR names a build folder to
# install from; without it scripts/install builds one (Release).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
install="$here/../../scripts/install"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Another user runs programs installed in here (run_as_owner).
chmod 0755 "$work"

failures=0
fail() {
    echo "FAIL [$case_name]: $*" >&2
    failures=$((failures + 1))
}
same_file() { cmp -s "$1" "$2" || { fail "$3"; diff -u "$1" "$2" >&2 || true; }; }

# A stand-in whose presence on the machine says "xscreensaver is installed".
mkdir -p "$work/fake-bin"
printf '#!/bin/sh\nexit 0\n' >"$work/fake-bin/xscreensaver"
chmod +x "$work/fake-bin/xscreensaver"

# run_as_owner HOME PROGRAM ARGS...: runs the program installed in HOME as
# the owner of its folder would. As root, that is another user, who is then
# given the install's folders (root's are system folders).
run_as_owner() {
    local home="$1"
    shift
    local owner_runtime="$work/runtime-owner"
    mkdir -p -m 0700 "$owner_runtime"
    if [ "$(id -u)" -ne 0 ]; then
        HOME="$home" XDG_RUNTIME_DIR="$owner_runtime" XDG_CONFIG_HOME="$home/.config" "$@"
        return
    fi
    chown -R 65534:65534 "$home/.local/lib/mokemoke" "$owner_runtime"
    HOME="$home" XDG_RUNTIME_DIR="$owner_runtime" XDG_CONFIG_HOME="$home/.config" \
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}

# run_install HOME XSCREENSAVER(present|absent) [PREFIX]
run_install() {
    local home="$1" xs="$2"
    shift 2
    local command="$work/no-such-folder/xscreensaver"
    [ "$xs" = present ] && command="$work/fake-bin/xscreensaver"
    mkdir -p "$home"
    HOME="$home" MOKEMOKE_XSCREENSAVER="$command" MOKEMOKE_XSCREENSAVER_DEFAULTS="$here/app-defaults" \
        "$install" "$@" >"$work/output" 2>&1
}

# The line the install adds for the program at $1.
entry_line() { printf '  "もけもけポルメナ光線"\t\t%s --root\t\t\t\t    \\n\n' "$1"; }

# The fixture's programs: block as a new ~/.xscreensaver starts it, with the
# last line continued for the entry that follows.
seeded_programs() {
    sed -n '/^\*programs:/,/[^\\]$/p' "$here/app-defaults" | sed '1s/^\*//; $s/$/\\/'
}

case_name="fresh home, no xscreensaver"
home="$work/home1"
run_install "$home" absent || fail "install failed: $(cat "$work/output")"
program="$home/.local/lib/mokemoke/mokemoke"
link="$home/.local/bin/mokemoke"
entry="$home/.local/share/applications/mokemoke.desktop"
[ -f "$program" ] && [ -x "$program" ] || fail "no program at $program"
"$program" --version | grep -q '^mokemoke ' || fail "the installed program does not run"
[ -L "$link" ] && [ "$(readlink -f "$link")" = "$(readlink -f "$program")" ] || fail "$link does not lead to the program"
grep -qxF 'Name=もけもけポルメナ光線' "$entry" || fail "desktop entry has no Name"
grep -qxF "Exec=$link" "$entry" || fail "desktop entry does not run $link: $(grep Exec "$entry")"
grep -qxF 'Type=Application' "$entry" || fail "desktop entry is not an application"
grep -qxF 'Icon=mokemoke' "$entry" || fail "desktop entry does not name the icon"
for file in share/man/man6/mokemoke.6.gz share/icons/hicolor/48x48/apps/mokemoke.png \
    share/icons/hicolor/256x256/apps/mokemoke.png share/doc/mokemoke/README.md \
    share/doc/mokemoke/docs/gallery/readme-render.png share/doc/mokemoke/docs/design.md; do
    [ -f "$home/.local/$file" ] || fail "no $file"
done
[ ! -e "$home/.local/share/xscreensaver" ] || fail "a hack description where xscreensaver-settings does not look"
[ ! -e "$home/.xscreensaver" ] || fail "~/.xscreensaver written without xscreensaver"
# Started by its link as the install's owner, the program keeps its settings
# file beside itself. For root a folder of root's is a system folder: root's
# run keeps root's own file and writes nothing beside the program.
runtime="$work/runtime"
mkdir -m 0700 "$runtime"
settings="$home/.local/lib/mokemoke/もけもけ光線.ini"
if [ "$(id -u)" -eq 0 ]; then
    HOME="$home" XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$work/root-config" "$link" /x ||
        fail "the installed program did not run as root"
    [ -f "$work/root-config/mokemoke/もけもけ光線.ini" ] || fail "root's run made no file of its own"
    [ ! -e "$settings" ] || fail "root's run wrote beside the program"
fi
run_as_owner "$home" "$link" /x || fail "the installed program did not run"
[ -f "$settings" ] || fail "no settings file beside the program"
echo "; kept" >>"$settings"
cp "$settings" "$work/settings-before"
run_install "$home" absent || fail "second install failed: $(cat "$work/output")"
same_file "$work/settings-before" "$settings" "a new install changed the settings file"

case_name="xscreensaver, no ~/.xscreensaver"
home="$work/home2"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
{ seeded_programs; entry_line "$home/.local/bin/mokemoke"; } >"$work/expected"
same_file "$work/expected" "$home/.xscreensaver" "new ~/.xscreensaver is not xscreensaver's list plus ours"
run_install "$home" present || fail "second install failed: $(cat "$work/output")"
same_file "$work/expected" "$home/.xscreensaver" "a second install changed ~/.xscreensaver"

case_name="existing ~/.xscreensaver"
home="$work/home3"
mkdir -p "$home"
cp "$here/user-xscreensaver" "$home/.xscreensaver"
chmod 0600 "$home/.xscreensaver"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
last=$(grep -n 'gears --root' "$here/user-xscreensaver" | cut -d: -f1)
# (The entry goes through the environment: awk -v would read its "\n".)
ENTRY="$(entry_line "$home/.local/bin/mokemoke")" awk -v at="$last" \
    'NR == at { print $0 "\\"; print ENVIRON["ENTRY"]; next } { print }' "$here/user-xscreensaver" \
    >"$work/expected"
same_file "$work/expected" "$home/.xscreensaver" "only the entry should be added"
[ "$(stat -c %a "$home/.xscreensaver")" = 600 ] || fail "the file's mode changed"
run_install "$home" present || fail "second install failed: $(cat "$work/output")"
same_file "$work/expected" "$home/.xscreensaver" "a second install changed ~/.xscreensaver"

case_name="an entry the user turned off"
home="$work/home4"
mkdir -p "$home"
sed 's|^\(.*gears --root.*\)$|-\t\t\t\tmokemoke --root\t\t\t\t    \\n\\\n\1|' \
    "$here/user-xscreensaver" >"$home/.xscreensaver"
grep -q '^-.*mokemoke --root' "$home/.xscreensaver" || fail "fixture not made"
cp "$home/.xscreensaver" "$work/expected"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
same_file "$work/expected" "$home/.xscreensaver" "a turned-off entry was added again"

case_name="~/.xscreensaver without programs:"
home="$work/home5"
mkdir -p "$home"
printf 'timeout:\t0:05:00\nmode:\t\trandom' >"$home/.xscreensaver"  # no final newline
run_install "$home" present || fail "install failed: $(cat "$work/output")"
{ printf 'timeout:\t0:05:00\nmode:\t\trandom\n'; seeded_programs; entry_line "$home/.local/bin/mokemoke"; } \
    >"$work/expected"
same_file "$work/expected" "$home/.xscreensaver" "the list was not added after the settings"

case_name="~/.xscreensaver is a link"
home="$work/home6"
mkdir -p "$home" "$work/dotfiles"
cp "$here/user-xscreensaver" "$work/dotfiles/xscreensaver"
ln -s "$work/dotfiles/xscreensaver" "$home/.xscreensaver"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
[ -L "$home/.xscreensaver" ] || fail "the link was replaced by a file"
grep -qF "$home/.local/bin/mokemoke --root" "$work/dotfiles/xscreensaver" || fail "the link's target lacks the entry"

case_name="prefix with a space and a dollar"
home="$work/home7"
prefix="$work/my \$apps"
run_install "$home" present "$prefix" || fail "install failed: $(cat "$work/output")"
grep -qxF "Exec=\"$work/my \\\\\$apps/bin/mokemoke\"" "$prefix/share/applications/mokemoke.desktop" ||
    fail "Exec not quoted: $(grep Exec= "$prefix/share/applications/mokemoke.desktop")"
grep -qxF "TryExec=$prefix/bin/mokemoke" "$prefix/share/applications/mokemoke.desktop" || fail "TryExec is not the path"
command=$(grep -F 'mokemoke' "$home/.xscreensaver" | sed 's/^[[:space:]]*"[^"]*"[[:space:]]*//; s/[[:space:]]*\\n$//')
[ "$command" = "'$prefix/bin/mokemoke' --root" ] || fail "entry not quoted for the shell: $command"
# xscreensaver hands the entry to a shell: the quoted path must run.
sh -c "${command% --root} --version" >/dev/null || fail "the entry's command does not run"

case_name="something else at PREFIX/bin/mokemoke"
home="$work/home8"
prefix="$work/taken"
mkdir -p "$prefix/bin"
echo "not ours" >"$prefix/bin/mokemoke"
if run_install "$home" absent "$prefix"; then fail "install went ahead"; fi
[ "$(cat "$prefix/bin/mokemoke")" = "not ours" ] || fail "the other file was replaced"

# --- uninstall

# Everything under a folder, with its type, one per line.
listing() { (cd "$1" && find . -printf '%y %p\n' | LC_ALL=C sort); }

case_name="uninstall leaves the home as it was, with the settings"
home="$work/home9"
mkdir -p "$home/.local/bin" "$home/.local/share/applications" "$home/.local/share/man/man1"
echo "mine" >"$home/.local/bin/other-tool"
echo "mine" >"$home/.local/share/applications/other.desktop"
echo "mine" >"$home/.local/share/man/man1/other.1"
listing "$home" >"$work/before"
run_install "$home" absent || fail "install failed: $(cat "$work/output")"
run_as_owner "$home" "$home/.local/bin/mokemoke" /x || fail "the installed program did not run"
settings="$home/.local/lib/mokemoke/もけもけ光線.ini"
[ -f "$settings" ] || fail "no settings file beside the program"
cp "$settings" "$work/settings-before"
run_install "$home" absent --uninstall || fail "uninstall failed: $(cat "$work/output")"
grep -qF "kept the settings file $settings" "$work/output" || fail "the kept settings file is not named: $(cat "$work/output")"
{ cat "$work/before"; printf '%s\n' "d ./.local/lib" "d ./.local/lib/mokemoke" "f ./.local/lib/mokemoke/もけもけ光線.ini" \
    "f ./.local/lib/mokemoke/.もけもけ光線.ini.lock"; } |
    LC_ALL=C sort >"$work/expected"
listing "$home" >"$work/after"
same_file "$work/expected" "$work/after" "uninstall left or took something else"
same_file "$work/settings-before" "$settings" "uninstall changed the settings file"
run_install "$home" absent --uninstall || fail "a second uninstall failed: $(cat "$work/output")"
grep -q "nothing of mokemoke installed" "$work/output" || fail "second uninstall: $(cat "$work/output")"

case_name="uninstall removes the folders the install made"
home="$work/home10"
prefix="$work/fresh-prefix/apps"
run_install "$home" absent "$prefix" || fail "install failed: $(cat "$work/output")"
run_install "$home" absent --uninstall "$prefix" || fail "uninstall failed: $(cat "$work/output")"
[ ! -e "$prefix" ] || fail "left behind: $(find "$prefix")"
[ -d "$work/fresh-prefix" ] || fail "the folder above the prefix was removed"

# Round trips through install and uninstall: ~/.xscreensaver comes back
# byte for byte, or (made by the install) as xscreensaver's own list.
case_name="~/.xscreensaver after install and uninstall"
home="$work/home11"
mkdir -p "$home"
cp "$here/user-xscreensaver" "$home/.xscreensaver"
chmod 0600 "$home/.xscreensaver"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
run_install "$home" present --uninstall || fail "uninstall failed: $(cat "$work/output")"
same_file "$here/user-xscreensaver" "$home/.xscreensaver" "uninstall did not give back the file"
[ "$(stat -c %a "$home/.xscreensaver")" = 600 ] || fail "the file's mode changed"
home="$work/home12"
run_install "$home" present || fail "install failed: $(cat "$work/output")"
run_install "$home" present --uninstall || fail "uninstall failed: $(cat "$work/output")"
sed -n '/^\*programs:/,/[^\\]$/p' "$here/app-defaults" | sed '1s/^\*//' >"$work/expected"
same_file "$work/expected" "$home/.xscreensaver" "uninstall did not leave xscreensaver's own list"

# Entries as xscreensaver-settings may leave them: ours turned off, given a
# preset, moved up the list, its name on a line of its own; another prefix's
# mokemoke stays. (The forms are awk strings: "\\" is one backslash.)
case_name="only our entry goes, however it was edited"
home="$work/home13"
ours="$home/.local/bin/mokemoke"
for form in "-\t\t\t\t$ours --root --preset calm" "  GL: \"Mokemoke\" $ours --root" "$ours" \
    "  \"もけもけポルメナ光線\"\t\t\t\t\t      \\\\\\n\t\t\t\t  $ours --root --preset \"my calm\""; do
    mkdir -p "$home"
    awk -v form="$form" '/maze --root/ { print; print "\t\t\t\t" form "\t\t    \\n\\"; print "# ours"; next } { print }' \
        "$here/user-xscreensaver" | sed 's|^\(.*gears --root.*\)\\n$|\1\\n\\\n\t\t\t\t/opt/other/bin/mokemoke --root\t\t\t\t    \\n|' \
        >"$work/with-ours"
    grep -q '/opt/other' "$work/with-ours" || fail "fixture not made"
    # The expected file: the fixture without the lines of our entry.
    awk '/maze --root/ { print; skip = 1; next } skip && /^# ours$/ { skip = 0; next } !skip { print }' \
        "$work/with-ours" >"$work/expected"
    grep -v '^# ours$' "$work/with-ours" >"$home/.xscreensaver"
    [ "$(wc -l <"$work/expected")" -lt "$(wc -l <"$home/.xscreensaver")" ] || fail "fixture has no entry: $form"
    run_install "$home" present --uninstall || fail "uninstall failed: $(cat "$work/output")"
    same_file "$work/expected" "$home/.xscreensaver" "entry \"$form\""
done

case_name="uninstall from a prefix with a space and a dollar"
home="$work/home7"
prefix="$work/my \$apps"
run_install "$home" present --uninstall "$prefix" || fail "uninstall failed: $(cat "$work/output")"
! grep -q mokemoke "$home/.xscreensaver" || fail "the quoted entry stayed: $(grep mokemoke "$home/.xscreensaver")"
[ ! -e "$prefix" ] || fail "left behind: $(find "$prefix")"

case_name="uninstall leaves a PREFIX/bin/mokemoke that is not ours"
home="$work/home14"
prefix="$work/replaced"
run_install "$home" absent "$prefix" || fail "install failed: $(cat "$work/output")"
rm "$prefix/bin/mokemoke"
echo "not ours" >"$prefix/bin/mokemoke"
run_install "$home" absent --uninstall "$prefix" || fail "uninstall failed: $(cat "$work/output")"
[ "$(cat "$prefix/bin/mokemoke")" = "not ours" ] || fail "the other file was removed"
[ ! -e "$prefix/lib/mokemoke/mokemoke" ] || fail "the program stayed"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install: all checks passed"
