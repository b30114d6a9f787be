#!/usr/bin/env bash
# Without a sound device the windowed game says so in one line of its own, that it runs silent,
# and the sound library's own complaints stay out of the terminal. The device is made missing on
# any machine: SDL is sent to ALSA, and ALSA to a device of a name nothing has.
set -u
bin="$1"
command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (package xvfb)"; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Window checks run side by side; xvfb-run -a alone races them for the first free display, so
# each starts its search at a number of its own.
SDL_AUDIODRIVER=alsa AUDIODEV=nl-no-such-device timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" \
    -s "-screen 0 1280x1024x24" "$bin" --frames 24 --data-dir "$tmp/data" 2>"$tmp/err"
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the windowed run exited $rc: $(cat "$tmp/err")"; exit 1; }
said="$(grep -c "the game runs silent" "$tmp/err")"
if [ "$said" -ne 1 ] || grep -q "^ALSA lib" "$tmp/err"; then
    echo "FAIL: without a sound device the run said:"
    cat "$tmp/err"
    exit 1
fi
echo "ok: without a sound device one line says so: $(grep "the game runs silent" "$tmp/err")"
