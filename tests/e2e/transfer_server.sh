#!/usr/bin/env bash
# The transfer server is named on the command line or in the environment; plain http to another
# machine is refused: a bad command line for the option, a warning for the variable.
set -u
bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$bin" --help >"$tmp/help" 2>&1
grep -q -- "--transfer-server URL" "$tmp/help" || { echo "FAIL: --help does not list --transfer-server"; exit 1; }

timeout 60 "$bin" --headless --frames 2 --data-dir "$tmp/a" --transfer-server http://192.0.2.1 2>"$tmp/err"
rc=$?
if [ "$rc" -ne 2 ] || ! grep -q "plain http" "$tmp/err"; then
    echo "FAIL: a plain http server off this machine gave exit $rc: $(cat "$tmp/err")"
    exit 1
fi
echo "ok: --transfer-server http://192.0.2.1 is a bad command line"

timeout 60 "$bin" --headless --frames 2 --data-dir "$tmp/b" --transfer-server https://transfer.nabelune.example:8443 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: an https server gave exit $rc: $(cat "$tmp/err")"; exit 1; }
echo "ok: --transfer-server https://... starts the game"

NABELUNE_TRANSFER_SERVER=http://192.0.2.1 timeout 60 "$bin" --headless --frames 2 --data-dir "$tmp/c" 2>"$tmp/err"
rc=$?
if [ "$rc" -ne 0 ] || ! grep -q "NABELUNE_TRANSFER_SERVER 'http://192.0.2.1' is refused" "$tmp/err"; then
    echo "FAIL: a refused NABELUNE_TRANSFER_SERVER gave exit $rc: $(cat "$tmp/err")"
    exit 1
fi
echo "ok: a refused NABELUNE_TRANSFER_SERVER is reported at start"
