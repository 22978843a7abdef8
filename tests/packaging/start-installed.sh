#!/usr/bin/env bash
# Starts the unpacked program on the offscreen platform and lets it run for
# three seconds: still running then (timeout's code 124) means the installed
# file found its libraries and plugins and got through start-up, window shown,
# to its event loop; a crash or an early exit fails. Qt's and fontconfig's own
# files go under <scratch>.
#   start-installed.sh <root>/usr/bin/ttest <scratch>
set -euo pipefail
program=$1
scratch=$2

home="$scratch/home"
mkdir -p "$home/.cache" "$home/.config" "$home/runtime"
chmod 700 "$home/runtime" # Qt ignores a runtime folder that others may enter

status=0
HOME="$home" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 3 "$program" || status=$?
if [ $status -ne 124 ]; then
    echo "start-installed: $program ended with code $status within three seconds" >&2
    exit 1
fi
