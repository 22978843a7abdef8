#!/usr/bin/env bash
# Starts the CUPS server of the printing tests in DIR: a cupsd of its own
# with its own configuration, spool, logs and socket (DIR/cups.sock), so a
# CUPS of the machine, running or not, is left alone. It gets two raw queues,
# "listing" (the default) and "other", whose backend copies every job's data
# as sent into DIR/jobs. stop-cups.sh DIR removes it all again.
#   start-cups.sh /path/to/build/tests/app/cups
set -euo pipefail

dir=$1
here=$(cd "$(dirname "$0")" && pwd)
cupsd=/usr/sbin/cupsd
[ -x "$cupsd" ] || { echo "start-cups: $cupsd is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "start-cups: cupsd needs root" >&2; exit 1; }

# A server left over from a run that was stopped half-way.
"$here/stop-cups.sh" "$dir"

mkdir -p "$dir"/{etc,bin/backend,data/banners,spool,tmp,run,cache,log,jobs}
chmod 0755 "$dir" "$dir"/{etc,bin,bin/backend,data,data/banners,run,cache,log}
ln -s /usr/share/cups/mime "$dir/data/mime"
# cupsd runs a backend as root only when no one else may run or change it.
install -m 0700 "$here/ttest-copy" "$dir/bin/backend/ttest-copy"
# Jobs run through the server's own cups-exec.
ln -s /usr/lib/cups/daemon "$dir/bin/daemon"

cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
ServerBin $dir/bin
DataDir $dir/data
RequestRoot $dir/spool
TempDir $dir/tmp
StateDir $dir/run
CacheDir $dir/cache
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/run/printcap
SystemGroup root
CONF
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

# ctest waits for every output of a test to close, so the server keeps none.
setsid "$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

for _ in $(seq 100); do
    if lpstat -h "$dir/cups.sock" -r >/dev/null 2>&1; then break; fi
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
        echo "start-cups: cupsd stopped:" >&2
        cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done

# Raw queues: lpadmin warns that they are deprecated, and says no more
# unless it fails.
# On a loaded machine the socket may answer before the scheduler takes
# requests ("Bad file descriptor"), so each queue is tried a few times.
for queue in listing other; do
    for try in $(seq 20); do
        if out=$(lpadmin -h "$dir/cups.sock" -p "$queue" -E -v "ttest-copy:$dir/jobs" 2>&1); then break; fi
        if [ "$try" -eq 20 ]; then
            echo "$out" >&2
            exit 1
        fi
        sleep 0.25
    done
done
lpadmin -h "$dir/cups.sock" -d listing
lpstat -h "$dir/cups.sock" -d -v
