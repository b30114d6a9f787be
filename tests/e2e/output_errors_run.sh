#!/usr/bin/env bash
# What the binary says and returns when a file it was given cannot be read or written: one
# message with the system's reason, and the exit codes that --help lists.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

expect() { # name code file message args...: exactly one line names the file, and it is the message
    local name="$1" code="$2" file="$3" message="$4"
    shift 4
    timeout 60 "$bin" --headless --frames 4 --data-dir "$tmp/data" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err"
    local rc=$?
    [ "$rc" -eq "$code" ] || { echo "FAIL: $name gave exit $rc, not $code: $(cat "$tmp/$name.err")"; exit 1; }
    local said
    said="$(grep -F "$file" "$tmp/$name.err")"
    [ "$said" = "nabelune: $message" ] || { echo "FAIL: $name said: $(cat "$tmp/$name.err")"; exit 1; }
    echo "ok: $name exits $code and says once: $message"
}

expect audio_out 3 "$tmp/none/run.wav" \
    "the sound is not recorded: cannot write $tmp/none/run.wav: No such file or directory" \
    --audio-out "$tmp/none/run.wav"
expect input 1 "$tmp/missing.txt" "the input file: cannot open $tmp/missing.txt: No such file or directory" \
    --input "$tmp/missing.txt"
expect screenshot 3 "$tmp/none/last.png" \
    "screenshot not written: cannot write PNG $tmp/none/last.png: No such file or directory" \
    --screenshot "$tmp/none/last.png"

"$bin" --help >"$tmp/help.out" || { echo "FAIL: --help gave exit $?"; exit 1; }
for code in "0 done" "1 the run could not start" "2 a bad command line" "3 an output that was asked for"; do
    grep -q -F "$code" "$tmp/help.out" || { echo "FAIL: --help does not list exit code '$code'"; exit 1; }
done
echo "ok: --help lists the exit codes"
