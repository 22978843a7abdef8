#!/usr/bin/env bash
# Checks that the installed desktop entry starts the program by the full path
# it is installed at (a session's PATH need not hold its folder) and hands it
# the file that a file manager opens with it (%f: one local file), and that
# it claims no MIME type: .dat and text files belong to other programs.
#   check-desktop-exec.sh <root>/usr/share/applications/io.github.ttest.TTest.desktop <root>
set -euo pipefail
entry=$1
root=$2

status=0
if ! grep -qx 'Exec=/usr/bin/ttest %f' "$entry"; then
    echo "check-desktop-exec: $entry has \"$(grep '^Exec=' "$entry")\", expected \"Exec=/usr/bin/ttest %f\"" >&2
    status=1
fi
if [ ! -x "$root/usr/bin/ttest" ]; then
    echo "check-desktop-exec: the package has no program /usr/bin/ttest" >&2
    status=1
fi
if grep -q '^MimeType=' "$entry"; then
    echo "check-desktop-exec: $entry claims \"$(grep '^MimeType=' "$entry")\"" >&2
    status=1
fi
exit $status
