#!/usr/bin/env bash
# Runs a command against a CUPS scheduler of its own on a free loopback port, with its own
# configuration and spool, so that the machine's printer set-up is never touched.
#   with-cups.sh [--no-printers] command...
# With a printer, the default queue "Trikolan_Test" takes jobs as they come (raw) and the
# scheduler keeps each job's document and attributes for the command to inspect.
# The command sees CUPS_SERVER, TRIKOLAN_CUPS_SPOOL and TRIKOLAN_CUPS_QUEUE_URI.
set -euo pipefail

printers=true
if [ "${1:-}" = "--no-printers" ]; then
    printers=false
    shift
fi

root=$(mktemp -d)
chmod 755 "$root"
cleanup() {
    [ -n "${cupsd_pid:-}" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT

# A loopback port that nothing answers on.
while :; do
    port=$((20000 + RANDOM % 40000))
    (: >"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
done
mkdir -p "$root"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,home}
chmod 1777 "$root/spool/tmp"
chmod 710 "$root/spool"
chgrp lp "$root/spool" 2>/dev/null || true

cat >"$root/etc/cups-files.conf" <<CONF
ServerRoot $root/etc
RequestRoot $root/spool
TempDir $root/spool/tmp
CacheDir $root/cache
StateDir $root/state
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
SystemGroup root
CONF

cat >"$root/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  JobPrivateValues none
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
CONF

/usr/sbin/cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
cupsd_pid=$!

export CUPS_SERVER="127.0.0.1:$port"
export HOME="$root/home" # keeps the user's own lpoptions out
for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
done
lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; cat "$root/log/"* >&2; exit 1; }

if $printers; then
    lpadmin -p Trikolan_Test -E -v file:///dev/null -m raw 2>/dev/null
    lpadmin -d Trikolan_Test
fi
export TRIKOLAN_CUPS_SPOOL="$root/spool"
export TRIKOLAN_CUPS_QUEUE_URI="ipp://127.0.0.1:$port/printers/Trikolan_Test"

"$@"
