#!/usr/bin/env bash
# Stops the CUPS server that start-cups.sh DIR started and removes DIR with
# its queues, backend, spool and job copies. Nothing else is touched.
#   stop-cups.sh /path/to/build/tests/app/cups
set -euo pipefail

dir=$1
if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    # Only the server of this directory: its command line names its files.
    if grep -qsF "$dir/etc/cupsd.conf" "/proc/$pid/cmdline"; then
        kill "$pid"
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
fi
# Only what start-cups.sh made, whatever DIR is.
rm -rf "$dir"/{etc,bin,data,spool,tmp,run,cache,log,jobs} "$dir/cupsd.pid" "$dir/cups.sock"
rmdir "$dir" 2>/dev/null || true
