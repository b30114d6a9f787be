#!/usr/bin/env bash
# On a display without direct rendering (a virtual X server: GL could only rasterise in software)
# the window presents through SDL's software renderer: no GL library is ever loaded, and the
# game still runs and closes cleanly.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null; then
    echo "FAIL: xvfb-run is not installed (package xvfb)"
    exit 1
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/run.sh" <<'EOF'
#!/usr/bin/env bash
"$1" --frames 72 --data-dir "$2/data" 2>"$2/err" &
pid=$!
# Once the window is open and has shown some frames, the maps are read while the game runs.
for _ in $(seq 100); do
    xdotool search --name '^Nabelune$' >/dev/null 2>&1 && break
    sleep 0.05
done
sleep 1
cat "/proc/$pid/maps" >"$2/maps" 2>/dev/null
wait "$pid"
EOF
chmod +x "$tmp/run.sh"
timeout 60 xvfb-run -a -n "$((100 + $$ % 30000))" "$tmp/run.sh" "$bin" "$tmp"
rc=$?
cat "$tmp/err" >&2
if [ "$rc" -ne 0 ]; then
    echo "FAIL: exit $rc"
    exit 1
fi
if [ ! -s "$tmp/maps" ]; then
    echo "FAIL: the game's memory map was not read while it ran"
    exit 1
fi
gl="$(grep -E 'libGLX_mesa|_dri\.so|libLLVM|libEGL_mesa' "$tmp/maps" | awk '{print $6}' | sort -u)"
if [ -n "$gl" ]; then
    echo "FAIL: GL was loaded for the window:"
    echo "$gl"
    exit 1
fi
echo "ok: the window ran on SDL's software renderer without loading GL"
