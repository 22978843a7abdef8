#!/usr/bin/env bash
# Checks that the installed desktop entry hands the program the file that a
# file manager opens with it (%f: one local file), and that it claims no MIME
# type: .dat and text files belong to other programs.
#   check-desktop-exec.sh <root>/usr/share/applications/io.github.ttest.TTest.desktop
set -euo pipefail
entry=$1

status=0
if ! grep -qx 'Exec=ttest %f' "$entry"; then
    echo "check-desktop-exec: $entry has \"$(grep '^Exec=' "$entry")\", expected \"Exec=ttest %f\"" >&2
    status=1
fi
if grep -q '^MimeType=' "$entry"; then
    echo "check-desktop-exec: $entry claims \"$(grep '^MimeType=' "$entry")\"" >&2
    status=1
fi
exit $status
