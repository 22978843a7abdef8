#!/usr/bin/env bash
# Compares the package's files (mode, owner, path; directories left out) with
# the expected list, so a missing icon or a stray installed file both fail.
#   check-files.sh ttest.deb expected-files.txt
set -euo pipefail
deb=$1
expected=$2

actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort)
if ! diff -u <(sort "$expected") <(echo "$actual"); then
    echo "check-files: the package's files differ from $expected (- expected, + packed)" >&2
    exit 1
fi
