#!/usr/bin/env bash
# Runs a fuzz target on a scratch copy of its seed corpus, so that what the
# fuzzer adds to the corpus never reaches the source tree.
#   run-fuzzer.sh FUZZER SEEDS ARTIFACT_PREFIX [libFuzzer options...]
set -euo pipefail
fuzzer=$1 seeds=$2 artifacts=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$seeds" "$work/corpus"
"$fuzzer" -artifact_prefix="$artifacts" "$@" "$work/corpus"
