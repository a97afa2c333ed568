#!/usr/bin/env bash
# Runs a command against a CUPS scheduler of its own on a free loopback port, with its own
# configuration and spool, so that the machine's printer set-up is never touched.
#   with-cups.sh [--no-printers] [--max-request-size SIZE] command...
# With printers, the scheduler keeps each job's document and attributes for the command to
# inspect, and has these queues:
#   Trikolan_Test        the default; takes jobs as they come (raw)
#   Trikolan_PDF         cups-filters' Generic PDF printer: a printable area 6.35 mm in from
#                        the left and right edges and 12.7 mm from the top and bottom
#   Trikolan_Borderless  the same printer with the whole sheet printable
#   Trikolan_A5          the Generic PDF printer with A5 paper unless told otherwise
#   Trikolan_HP          cups-filters' HP colour laser printer, which prints on both sides
#   Trikolan_Reject      raw, and does not accept jobs
# A maximum request size makes the scheduler refuse larger documents, as one whose spool is
# short of room does (CUPS sizes like 64k).
# The command sees CUPS_SERVER, TRIKOLAN_CUPS_SPOOL, TRIKOLAN_CUPS_SERVER_URI,
# TRIKOLAN_CUPSD_PID and TRIKOLAN_CUPS_MAX_REQUEST_SIZE, and the print system's administration
# tools in its PATH. Works for root and for any other user, in any locale.
set -euo pipefail

# Debian puts the scheduler and the administration tools in /usr/sbin, which an ordinary
# user's PATH leaves out.
case ":$PATH:" in
*:/usr/sbin:*) ;;
*) export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" ;;
esac
for tool in cupsd lpadmin cupsreject lpstat; do
    command -v "$tool" >/dev/null || { echo "with-cups.sh: $tool not found; scripts/deps.sh test installs it" >&2; exit 1; }
done

printers=true
max_request_size=0
while :; do
    case "${1:-}" in
    --no-printers) printers=false; shift ;;
    --max-request-size) max_request_size=$2; shift 2 ;;
    *) break ;;
    esac
done
# shellcheck source-path=SCRIPTDIR source=patience.sh
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"

root=$(mktemp -d)
chmod 755 "$root"
cleanup() {
    stop_scheduler
    rm -rf "$root"
}
trap cleanup EXIT

stop_scheduler() {
    if [ -n "${cupsd_pid:-}" ]; then
        kill -CONT "$cupsd_pid" 2>/dev/null || true # a test may have stopped it
        end_child cupsd "$cupsd_pid"
    fi
    cupsd_pid=""
}

mkdir -p "$root"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,home}
chmod 1777 "$root/spool/tmp"
chmod 710 "$root/spool"
# A scheduler run by root hands the spool to the group lp; one of an ordinary user keeps it.
[ "$(id -u)" -ne 0 ] || chgrp lp "$root/spool"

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

write_configuration() {
    cat >"$root/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$1
LogLevel warn
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
PreserveJobFiles Yes
PreserveJobHistory Yes
# Each job's attributes are saved as it ends, so that they can be read back at once.
DirtyCleanInterval 0
MaxJobs 0
MaxRequestSize $max_request_size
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
}

# The kernel's entry for a socket listening on the port, on the loopback address or on
# every address: its inode.
listener() {
    local hex
    hex=$(printf '%04X' "$1")
    awk -v loopback="0100007F:$hex" -v any="00000000:$hex" \
        '($2 == loopback || $2 == any) && $4 == "0A" { print $10; exit }' /proc/net/tcp
}

# Whether the scheduler on the port has come up (then `ready` is true) or never will: it
# has ended, or the listener on the port is not among its open files but another
# program's, and it goes on running without one of its own.
scheduler_settled() {
    local inode
    ready=false
    kill -0 "$cupsd_pid" 2>/dev/null || return 0
    inode=$(listener "$port")
    [ -n "$inode" ] || return 1
    ls -l "/proc/$cupsd_pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]" || return 0
    # Asked in English, since the answer is parsed; kept for the report when it never comes.
    CUPS_SERVER="127.0.0.1:$port" LC_ALL=C lpstat -r >"$root/log/lpstat.out" 2>&1 || true
    grep -qx "scheduler is running" "$root/log/lpstat.out" || return 1
    ready=true
}

# Starts the scheduler on a random port: fails with 1 when it cannot have the port, for
# instance because another program took it first, and with 2 when it never answers.
start_scheduler() {
    port=$((20000 + RANDOM % 40000))
    write_configuration "$port"
    # A session of its own keeps a scheduler that a test stopped out of the signals to the
    # test runner's process group, which ctest shares with all its tests: a SIGCONT to it,
    # or the kernel's to a group left without a parent outside it. setsid forks only a group
    # leader, which a child of a script without job control never is: $! stays cupsd's.
    setsid cupsd -f -c "$root/etc/cupsd.conf" -s "$root/etc/cups-files.conf" >"$root/log/cupsd.out" 2>&1 &
    cupsd_pid=$!
    if ! wait_for "cupsd to answer on port $port" scheduler_settled; then
        stop_scheduler
        return 2
    fi
    $ready && return 0
    stop_scheduler
    return 1
}

for _ in $(seq 20); do
    status=0
    start_scheduler || status=$?
    [ "$status" = 1 ] || break
done
[ "$status" = 0 ] || { echo "cupsd did not start" >&2; cat "$root/log/"* >&2; exit 1; }

export CUPS_SERVER="127.0.0.1:$port"
export HOME="$root/home" # keeps the user's own lpoptions out

# The Generic PDF printer with every sheet printable to its edges.
borderless_ppd() {
    awk '
        /^\*PaperDimension / { split($0, part, "\""); name = $2; sub("/.*", "", name); size[name] = part[2] }
        { line[NR] = $0 }
        END {
            for (i = 1; i <= NR; ++i) {
                if (line[i] ~ /^\*ImageableArea /) {
                    split(line[i], field, " "); name = field[2]; sub("/.*", "", name)
                    if (name in size) { sub(/"[^"]*"/, "\"0 0 " size[name] "\"", line[i]) }
                }
                print line[i]
            }
        }' "$1"
}

# Runs an administration command, showing what it said when it fails: on success lpadmin only
# warns that printer drivers are deprecated, and they are what real printers still use.
administer() {
    local output
    output=$("$@" 2>&1) || { echo "with-cups.sh: $* failed:" >&2; echo "$output" >&2; exit 1; }
}

if $printers; then
    generic_pdf=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
    borderless_ppd "$generic_pdf" >"$root/borderless.ppd"
    administer lpadmin -p Trikolan_Test -E -v file:///dev/null -m raw
    administer lpadmin -p Trikolan_PDF -E -v file:///dev/null -P "$generic_pdf"
    administer lpadmin -p Trikolan_Borderless -E -v file:///dev/null -P "$root/borderless.ppd"
    administer lpadmin -p Trikolan_A5 -E -v file:///dev/null -P "$generic_pdf" -o PageSize=A5
    administer lpadmin -p Trikolan_HP -E -v file:///dev/null \
        -P /usr/share/ppd/cupsfilters/HP-Color_LaserJet_CM3530_MFP-PDF.ppd
    administer lpadmin -p Trikolan_Reject -E -v file:///dev/null -m raw
    administer cupsreject Trikolan_Reject
    administer lpadmin -d Trikolan_Test
    # The Generic PDF printer with A5 paper that it cannot print on 30 mm in from one side:
    #   Trikolan_WideRight   from the right edge
    #   Trikolan_WideLeft    from the left edge, and A5 unless told otherwise
    a5_printable() {
        sed "s|^\*ImageableArea A5/A5: .*|*ImageableArea A5/A5: \"$1\"|" "$generic_pdf"
    }
    a5_printable "18 36 334.96 559" >"$root/wide-right.ppd"
    a5_printable "85.04 36 402 559" >"$root/wide-left.ppd"
    administer lpadmin -p Trikolan_WideRight -E -v file:///dev/null -P "$root/wide-right.ppd"
    administer lpadmin -p Trikolan_WideLeft -E -v file:///dev/null -P "$root/wide-left.ppd" -o PageSize=A5
fi
export TRIKOLAN_CUPS_SPOOL="$root/spool"
export TRIKOLAN_CUPS_SERVER_URI="ipp://127.0.0.1:$port/"
export TRIKOLAN_CUPSD_PID="$cupsd_pid"
export TRIKOLAN_CUPS_MAX_REQUEST_SIZE="$max_request_size"

"$@"
