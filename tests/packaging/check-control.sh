#!/usr/bin/env bash
# Checks the package's control fields: its name and version, and that it
# depends on every run-time package the program needs on Debian 12.
#   check-control.sh ttest.deb 1.1.0
set -euo pipefail
deb=$1
version=$2

status=0
expect_field() {
    local actual
    actual=$(dpkg-deb -f "$deb" "$1")
    if [ "$actual" != "$2" ]; then
        echo "check-control: $1 is \"$actual\", expected \"$2\"" >&2
        status=1
    fi
}
expect_field Package ttest
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Recommends "qt6-qpa-plugins, qt6-translations-l10n"

# Names only: the versions come from dpkg-shlibdeps and follow the system.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 \
               libstdc++6 libc6 fonts-ipafont-gothic fonts-ipafont-mincho; do
    if ! grep -qx -- "$package" <<<"$names"; then
        echo "check-control: Depends lacks $package in \"$depends\"" >&2
        status=1
    fi
done
exit $status
