#!/usr/bin/env python3
"""What the player's machine pays for the game's window and process, measured from outside.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/window/measure_window.py BUILD [BUILD ...]

For each build folder (its nabelune and tests/nl_make_save are used):
  start-up   the time from launching the game to its first presented frame (median and 95th
             percentile over --runs launches), and the renderer SDL was given;
  window     the processor share and the resident memory of the window in the main game at the
             display's default window size, over --seconds after a warm-up;
  headless   the peak resident memory of headless runs of 300 and of 100,000 frames of the
             main game.
The times come from present_probe.c, preloaded into the game, which stamps SDL's calls; the game
itself is not changed. Runs of the builds alternate, so both see the same machine; the load
average is printed with the figures.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# Closes the own advert the title shows, then starts the main game.
TO_GAME = "90 down 565 392\n91 up 565 392\n150 down 320 790\n151 up 320 790\n"
SAVE = ["app.consentAccepted=1", "tutoCount=127", "rank=3", "newestSushiNo=6", "newestNetaNo=4",
        "gachaInitPopDispFlg=1", "feverInitPopDispFlg=1", "tanniInitPopDispFlg=1", "reviewedFlg=1",
        "sushisAtLane[0]=3", "platesAtLane[0]=0", "sushisAtLane[5]=5", "platesAtLane[5]=0",
        "sushisAtLane[9]=6", "platesAtLane[9]=0"]


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100 * (len(s) - 1))))]


def load():
    return open("/proc/loadavg").read().split()[0:3]


class Build:
    def __init__(self, folder, work):
        self.folder = folder
        self.binary = os.path.join(folder, "nabelune")
        self.save = os.path.join(work, "save-" + str(abs(hash(folder))))
        subprocess.run([os.path.join(folder, "tests", "nl_make_save"), self.save] + SAVE, check=True,
                       stdout=subprocess.DEVNULL)

    def data(self, work):
        d = os.path.join(work, "run")
        shutil.rmtree(d, ignore_errors=True)
        shutil.copytree(self.save, d)
        return d


def probe_lines(text):
    for line in text.splitlines():
        if line.startswith("probe "):
            yield line.split()[1:]


def start_up(build, work, env):
    t0 = time.monotonic_ns()
    p = subprocess.run([build.binary, "--device", "linux", "--frames", "5", "--data-dir", build.data(work)],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    first, renderer = None, None
    for f in probe_lines(p.stderr):
        if f[0] == "first-present":
            first = (int(f[1]) - t0) / 1e6
        elif f[0] == "renderer":
            renderer = "%s (made in %.1f ms)" % (f[1], (int(f[3]) - int(f[2])) / 1e6)
    return first, renderer


def cpu_ticks(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def status_kb(pid, key):
    for line in open("/proc/%d/status" % pid):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def window(build, work, env, warm, seconds):
    script = os.path.join(work, "to-game.txt")
    open(script, "w").write(TO_GAME)
    p = subprocess.Popen([build.binary, "--device", "linux", "--input", script, "--data-dir", build.data(work)],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(warm)
    hz = os.sysconf("SC_CLK_TCK")
    c0, t0 = cpu_ticks(p.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_ticks(p.pid), time.monotonic()
    rss, hwm = status_kb(p.pid, "VmRSS"), status_kb(p.pid, "VmHWM")
    p.send_signal(signal.SIGTERM)
    p.wait(timeout=30)
    return 100.0 * (c1 - c0) / hz / (t1 - t0), rss / 1024, hwm / 1024


def headless(build, work, env, frames):
    script = os.path.join(work, "to-game.txt")
    open(script, "w").write(TO_GAME)
    p = subprocess.run([build.binary, "--headless", "--device", "linux", "--frames", str(frames), "--input", script,
                        "--data-dir", build.data(work)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       text=True)
    for f in probe_lines(p.stderr):
        if f[0] == "memory":
            return int(f[1]) / 1024, int(f[2]) / 1024
    return None, None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--warm", type=float, default=10)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--window-runs", type=int, default=3)
    ap.add_argument("--long-frames", type=int, default=100000)
    ap.add_argument("--skip", default="", help="comma-separated parts to leave out: start-up,window,headless")
    a = ap.parse_args()
    skip = set(a.skip.split(",")) if a.skip else set()
    work = tempfile.mkdtemp(prefix="nl-measure-")
    probe = os.path.join(work, "present_probe.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", probe, os.path.join(HERE, "present_probe.c"), "-ldl"],
                   check=True)
    env = dict(os.environ, LD_PRELOAD=probe)
    builds = [Build(os.path.abspath(b), work) for b in a.builds]
    print("load average at the start: %s" % " ".join(load()))

    if "start-up" not in skip:
        firsts = {b.folder: [] for b in builds}
        renderers = {}
        for _ in range(a.runs):
            for b in builds:
                first, renderer = start_up(b, work, env)
                if first is not None:
                    firsts[b.folder].append(first)
                renderers[b.folder] = renderer
        for b in builds:
            v = firsts[b.folder]
            print("start-up %s: first frame median %.1f ms, 95th percentile %.1f ms over %d launches; renderer %s"
                  % (b.folder, statistics.median(v), percentile(v, 95), len(v), renderers[b.folder]))
        print("load average: %s" % " ".join(load()))

    if "window" not in skip:
        got = {b.folder: [] for b in builds}
        for _ in range(a.window_runs):
            for b in builds:
                got[b.folder].append(window(b, work, env, a.warm, a.seconds))
        for b in builds:
            v = got[b.folder]
            print("window %s: processor %s %% of a core (median %.1f); resident %s MB (median %.0f), peak %s MB"
                  % (b.folder, " ".join("%.1f" % x[0] for x in v), statistics.median(x[0] for x in v),
                     " ".join("%.0f" % x[1] for x in v), statistics.median(x[1] for x in v),
                     " ".join("%.0f" % x[2] for x in v)))
        print("load average: %s" % " ".join(load()))

    if "headless" not in skip:
        for b in builds:
            short = headless(b, work, env, 300)
            long = headless(b, work, env, a.long_frames)
            print("headless %s: peak resident %.0f MB over 300 frames, %.0f MB over %d frames"
                  " (resident at the end %.0f and %.0f MB)" % (b.folder, short[1], long[1], a.long_frames,
                                                              short[0], long[0]))
        print("load average: %s" % " ".join(load()))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
