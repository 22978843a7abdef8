#!/usr/bin/env bash
# Packs the built program as a .deb and unpacks it, as dpkg would install it,
# into a scratch root: <scratch>/ttest.deb and <scratch>/root.
#   make-deb.sh <build>/CPackConfig.cmake 1.1.0 <scratch>
set -euo pipefail
config=$1
version=$2
scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$config" -B "$scratch/cpack"

# The name apt and users expect: package_version_architecture.deb.
name="ttest_${version}_$(dpkg --print-architecture).deb"
made=$(cd "$scratch/cpack" && ls -- *.deb)
if [ "$made" != "$name" ]; then
    echo "make-deb: made \"$made\", expected \"$name\"" >&2
    exit 1
fi
mv "$scratch/cpack/$name" "$scratch/ttest.deb"
dpkg-deb -x "$scratch/ttest.deb" "$scratch/root"
