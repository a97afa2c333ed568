# shellcheck shell=bash
# The one bound on the tests' waits, in seconds, as tests/gui/support/Patience.h has it:
# twenty times the shared slowdown, TRIKOLAN_SLOWDOWN (1 when unset or not a whole number
# of at least 1). It only catches a hang; it never judges speed. Sourced, not run.
slowdown=${TRIKOLAN_SLOWDOWN:-1}
if ! [[ $slowdown =~ ^[0-9]+$ ]] || [ "$slowdown" -lt 1 ]; then slowdown=1; fi
patience=$((20 * slowdown))

# wait_for WHAT COMMAND...: runs the command ten times a second until it succeeds; once
# the bound has passed, says what it waited for and fails.
wait_for() {
    local what=$1 deadline=$((${EPOCHREALTIME/./} + patience * 1000000))
    shift
    until "$@"; do
        if [ "${EPOCHREALTIME/./}" -ge "$deadline" ]; then
            echo "waited $patience s in vain for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

# end_child WHAT PID [SIGNAL]: ends a process this shell started, with SIGTERM unless told
# otherwise, and reaps it; one still there once the bound has passed is said, and killed.
# A helper that hangs on its way out thus never holds up the end of a test.
end_child() {
    local what=$1 pid=$2 signal=${3:-TERM}
    kill "-$signal" "$pid" 2>/dev/null || true
    if ! wait_for "$what to end after SIG$signal" child_ended "$pid"; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# An ended child stays a zombie until it is reaped.
child_ended() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat%% *}" = Z ]
}
