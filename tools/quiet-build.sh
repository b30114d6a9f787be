#!/usr/bin/env bash
# Runs `cmake --build DIR ...` with the arguments given, showing a short progress in place of the
# build's output: one line kept up to date on a terminal, a line a quarter elsewhere. The whole
# output is kept in DIR/build-output.log. A build that fails then shows everything it said but its
# chatter (its percentages, the steps and targets it names, make's directory lines): the
# compiler's errors and warnings in full and the step that failed. One that succeeds only counts
# the compiler's warnings. Exits with the build's status.
set -uo pipefail
log="$1/build-output.log"
tty=0
[ -t 1 ] && tty=1
mkdir -p "$1"
cmake --build "$@" 2>&1 | tee "$log" | awk -v tty="$tty" '
    /^\[ *[0-9]+%\] / || /^\[ *[0-9]+\/[0-9]+\] / {
        # Parallel steps report out of order: the progress is the furthest so far.
        if (match($0, /^\[ *[0-9]+%\]/)) p = substr($0, 2, RLENGTH - 3) + 0
        else { split(substr($0, 2), n, /[\/\]]/); p = int(100 * n[1] / n[2]) }
        if (p <= pct) next
        pct = p
        if (tty) printf "\rbuilding: %3d %%", pct
        else if (int(pct / 25) > quarter) { quarter = int(pct / 25); printf "building: %d %%\n", pct }
        fflush()
    }
    END { if (tty && pct) printf "\r%-20s\r", "" }'
status=$?
said() {
    grep -Ev '^\[ *[0-9]+(%|/[0-9]+)\] |^g?make(\[[0-9]+\])?: (Entering|Leaving) directory|^(Scanning dependencies|Consolidate compiler generated dependencies) of target ' "$log"
}
if [ "$status" -ne 0 ]; then
    said
else
    warnings="$(said | grep -c ': warning: ')"
    [ "$warnings" -eq 0 ] || echo "built, with $warnings compiler warning(s): see $log"
fi
exit "$status"
