#!/usr/bin/env bash
# Two copies of the game on one data folder: the second says in one line that the game is already
# running there and ends with exit 4, leaving every file as it was; once the first is killed, the
# folder is free again and the next run plays on the save.
set -u
bin="$1"
tmp="$(mktemp -d)"
first=""
cleanup() {
    [ -n "$first" ] && kill -KILL "$first" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
data="$tmp/data"
snapshot() { (cd "$data" && for f in $(ls -A | sort); do printf '%s %s %s\n' "$f" "$(stat -c '%s %Y' "$f")" "$(md5sum <"$f")"; done); }

"$bin" --headless --data-dir "$data" 2>"$tmp/first.err" &
first=$!
for _ in $(seq 1 200); do
    [ -s "$data/nabeluneDB_BACKUP.db" ] && break
    sleep 0.05
done
[ -s "$data/nabeluneDB_BACKUP.db" ] || { echo "FAIL: the first copy did not start: $(cat "$tmp/first.err")"; exit 1; }
sleep 0.5
# Held still, so that nothing but the second copy could change the folder meanwhile.
kill -STOP "$first"
before="$(snapshot)"
timeout 60 "$bin" --headless --frames 48 --data-dir "$data" >"$tmp/second.out" 2>"$tmp/second.err"
rc=$?
after="$(snapshot)"
kill -CONT "$first"
lines="$(cat "$tmp/second.out" "$tmp/second.err" | wc -l)"
if [ "$rc" -ne 4 ] || [ "$lines" -ne 1 ] || ! grep -q "already running on the data folder $data" "$tmp/second.err"; then
    echo "FAIL: the second copy gave exit $rc and: $(cat "$tmp/second.out" "$tmp/second.err")"
    exit 1
fi
[ "$before" = "$after" ] || { echo "FAIL: the second copy changed the folder:"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "ok: a second copy on the folder says so, exits 4 and touches nothing"

kill -KILL "$first"
wait "$first" 2>/dev/null
first=""
timeout 60 "$bin" --headless --frames 48 --data-dir "$data" 2>"$tmp/third.err"
rc=$?
if [ "$rc" -ne 0 ] || grep -q "already running" "$tmp/third.err"; then
    echo "FAIL: after the first copy was killed, a run gave exit $rc: $(cat "$tmp/third.err")"
    exit 1
fi
grep -q "storage error screen" "$tmp/third.err" && { echo "FAIL: the killed copy's save did not open: $(cat "$tmp/third.err")"; exit 1; }
echo "ok: a killed copy leaves the folder free and its save opens"
