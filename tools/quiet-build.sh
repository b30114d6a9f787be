#!/usr/bin/env bash
# Runs `cmake --build` with the arguments given, showing a short progress in place of the build's
# own chatter (its percentages, the steps and targets it names, make's directory lines): one line
# kept up to date on a terminal, a line a quarter elsewhere. Everything else the build says comes
# through in full, as it comes: a compiler's warnings and errors and the step that failed. Exits
# with the build's status.
set -uo pipefail
tty=0
[ -t 1 ] && tty=1
cmake --build "$@" 2>&1 | awk -v tty="$tty" '
    function clearLine() { if (shown) { printf "\r%-30s\r", ""; shown = 0 } }
    /^g?make(\[[0-9]+\])?: (Entering|Leaving) directory/ { next }
    /^(Scanning dependencies of target|Consolidate compiler generated dependencies of target) / { next }
    /^\[ *[0-9]+%\] / || /^\[ *[0-9]+\/[0-9]+\] / {
        # Parallel steps report out of order: the progress is the furthest so far.
        if (match($0, /^\[ *[0-9]+%\]/)) p = substr($0, 2, RLENGTH - 3) + 0
        else { split(substr($0, 2), n, /[\/\]]/); p = int(100 * n[1] / n[2]) }
        if (p > pct) pct = p
        if (tty) { printf "\rbuilding: %3d %%", pct; shown = 1; fflush() }
        else if (int(pct / 25) > quarter) { quarter = int(pct / 25); printf "building: %d %%\n", pct; fflush() }
        next
    }
    { clearLine(); print; fflush() }
    END { clearLine() }'
