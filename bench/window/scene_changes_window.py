#!/usr/bin/env python3
"""What a scene change costs the window's frames, the present included, measured from outside.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/window/scene_changes_window.py BUILD [BUILD ...]

Each build's game (its nabelune and tests/nl_make_save are used) runs in the window at each size
of --sizes, from a save in the main game's early ranks: it launches into the title, closes the
title's own advert and taps to start the main game, and plays on. frame_probe.c, preloaded,
stamps each frame's start, its present and the wait for the next frame after it; a frame's cost
is the time from its start to that wait (its present and the work after it included).
For each scene change (the title at launch, the main game) the script prints the longest frame
from the frame before the change (at launch, from the frame after the start-up's first) to 24
frames after it, over --runs runs (median and worst), and
the median and 95th percentile of the normal frames 100 to 200 frames after the last change.
Runs of the builds alternate, so both see the same machine; the load average is printed too.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
# The same save and the same taps to the main game as the start-up and window measurement's.
import measure_window  # noqa: E402
from measure_window import SAVE, TO_GAME, percentile  # noqa: E402

FRAMES = 450


def load():
    return " ".join(measure_window.load())


def run(build, work, size, probe):
    save = os.path.join(work, "save")
    shutil.rmtree(save, ignore_errors=True)
    subprocess.run([os.path.join(build, "tests", "nl_make_save"), save] + SAVE, check=True,
                   stdout=subprocess.DEVNULL)
    script = os.path.join(work, "to-game.txt")
    open(script, "w").write(TO_GAME)
    env = dict(os.environ, LD_PRELOAD=probe, PROBE_WINDOW=size)
    p = subprocess.run([os.path.join(build, "nabelune"), "--device", "linux", "--frames", str(FRAMES),
                        "--input", script, "--trace-scenes", "--data-dir", save],
                       env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
    # A frame runs from its start to the wait after its present, or to the next frame's start
    # when it has no time left to wait.
    costs = []
    start, presented = None, False
    for line in p.stderr.splitlines():
        f = line.split()
        if f[:2] == ["probe", "frame-start"]:
            if start is not None and presented:
                costs.append((int(f[2]) - start) / 1e6)
            start, presented = int(f[2]), False
        elif f[:2] == ["probe", "present"]:
            presented = True
        elif f[:2] == ["probe", "wait"] and start is not None and presented:
            costs.append((int(f[2]) - start) / 1e6)
            start, presented = None, False
    changes = []
    for line in p.stdout.splitlines():
        f = line.split()
        if len(f) >= 3 and f[0] == "scene":
            changes.append((int(f[1]), f[2]))
    return costs, changes


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--sizes", default="414x921,1280x1024")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="nl_scene_window_")
    probe = os.path.join(work, "frame_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", probe, os.path.join(HERE, "frame_probe.c"), "-ldl"],
                   check=True)
    print("load average at the start:", load())
    for size in a.sizes.split(","):
        worst = {b: {} for b in a.builds}
        normal = {b: [] for b in a.builds}
        for _ in range(a.runs):
            for b in a.builds:
                costs, changes = run(b, work, size, probe)
                for k, (frame, name) in enumerate(changes):
                    # Frames count from 1; from the frame before the change, and for the scene
                    # the game launches into, from the frame after its first: the first frame is
                    # the start-up's, which measure_window.py times to its present.
                    i = 1 if k == 0 else max(frame - 2, 0)
                    span = costs[i:frame + 24]
                    if span:
                        worst[b].setdefault(name, []).append(max(span))
                last = changes[-1][0] if changes else 0
                normal[b].extend(costs[last + 100:last + 200])
        for b in a.builds:
            for name, v in worst[b].items():
                print("%s %s: scene %s: longest frame median %.1f ms, worst %.1f ms over %d runs" %
                      (size, b, name, statistics.median(v), max(v), len(v)))
            if normal[b]:
                print("%s %s: normal frames median %.1f ms, 95th percentile %.1f ms" %
                      (size, b, statistics.median(normal[b]), percentile(normal[b], 95)))
        print("load average:", load())
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
