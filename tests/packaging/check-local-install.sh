#!/usr/bin/env bash
# Installs the built program into a prefix of the user's own, as the README
# says (cmake --install --prefix ~/.local; here a scratch home whose name has
# a blank), then starts it from the installed desktop entry as a desktop does
# (gio launch), with a PATH that lacks the prefix's bin folder and with no
# display, so the program says it has none and ends. The entry must name the
# program by its full path, quoted, and validate without a warning or hint.
#   check-local-install.sh <build> <scratch>
set -euo pipefail
build=$1
scratch=$2

rm -rf "$scratch"
home="$scratch/home dir"
prefix="$home/.local"
mkdir -p "$home"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
entry="$prefix/share/applications/io.github.ttest.TTest.desktop"
program="$prefix/bin/ttest"

fail() {
    echo "check-local-install: $*" >&2
    exit 1
}

[ -x "$program" ] || fail "no program $program"
exec_line=$(grep '^Exec=' "$entry") || fail "$entry has no Exec line"
# A blank is the one character of the scratch path that needs the quotes.
case "$program" in
*[\"\`\$\\%]*) ;;
*) [ "$exec_line" = "Exec=\"$program\" %f" ] ||
    fail "$entry has \"$exec_line\", expected \"Exec=\\\"$program\\\" %f\"" ;;
esac
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

launched="$scratch/launched.err"
env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 gio launch "$entry" 2> "$launched" ||
    fail "gio launch: $(cat "$launched")"
for _ in $(seq 100); do
    grep -q 'no display' "$launched" && exit 0
    sleep 0.1
done
fail "the program started from the entry did not report; it wrote: $(cat "$launched")"
