#!/usr/bin/env bash
# Starts the real program under a virtual X screen and saves a screenshot, to
# compare by eye with the designed layout.
#   bash scripts/screenshot.sh [program] [output.png]
set -euo pipefail
program=${1:-build/app/ttest}
output=${2:-shot.png}
display=:${TTEST_DISPLAY:-97}

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" &
app=$!
sleep "${TTEST_SHOT_DELAY:-3}"
DISPLAY=$display import -window root "$output"
echo "screenshot: $output"
