#!/usr/bin/env python3
"""Resident memory over a long soak of headless rides, to see whether it stays flat.

    bench/memory_soak.py [--build BUILD_DIR] [--seconds N] [--samples N] [--csv FILE]

Two processes run side by side for the whole soak, each sampled from /proc:
  ride:   the game itself, headless on the test track, riding the recorded whole ride (throttle,
          a hop, nitro, a back flip, the breakable fence, a crash into the ragdoll, a respawn)
          lap after lap in one level, as fast as the machine goes (hours of game time);
  reload: the ride benchmark, which makes the engine, loads the level, rides a minute and ends
          it again, over and over.
Each is judged on the samples after its first tenth (start-up and the first laps settle there):
flat when neither the end nor the line fitted through them has grown by more than 1% (or 1 MB).
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

LAP_SECONDS = 50.0  # the recorded ride's actions end at 30 s; the lap leaves it time to settle
FRAME_TIME = 0.02


def lap_script(ride_file):
    """The recorded ride as one lap, which the game plays again every LAP_SECONDS
    (--input-repeat): each lap starts with a respawn and lets go of the throttle the last
    lap held (on the first lap these find the bike at the start and the throttle up)."""
    out = ["0.10 key R", "0.20 up accelerate"]
    with open(ride_file) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            t, rest = line.split(None, 1)
            out.append(f"{float(t):.2f} {rest}")
    return "\n".join(out) + "\n"


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def fitted_growth(times, values):
    """Growth over the span of the least-squares line through the points."""
    n = len(times)
    mt, mv = sum(times) / n, sum(values) / n
    var = sum((t - mt) ** 2 for t in times)
    if var == 0:
        return 0.0
    slope = sum((t - mt) * (v - mv) for t, v in zip(times, values)) / var
    return slope * (times[-1] - times[0])


def judge(name, samples):
    """One line about one process's samples [(seconds, kB)]; True when flat."""
    if len(samples) < 10:
        print(f"   {name}: {len(samples)} samples, too few to judge")
        return False
    settled = samples[len(samples) // 10:]
    times = [t for t, _ in settled]
    mb = [kb / 1024 for _, kb in settled]
    start, end, peak = mb[0], mb[-1], max(mb)
    fit = fitted_growth(times, mb)
    limit = max(1.0, start * 0.01)
    flat = end - start <= limit and fit <= limit
    print(f"   {name}: {start:.1f} MB after the first tenth, {end:.1f} MB at the end, at most "
          f"{peak:.1f} MB; end/settled {end / start:.3f}, fitted growth {fit:+.2f} MB over "
          f"{times[-1] - times[0]:.0f} s: {'flat' if flat else 'GROWING'}")
    return flat


def soak(build, seconds, samples_wanted=120, csv=None, out=sys.stdout):
    """Runs both processes for `seconds`, prints the verdicts; True when both stay flat."""
    stuntbike = os.path.join(build, "app/stuntbike")
    bench_bike = os.path.join(build, "bench/bike/bench_bike")
    for exe in (stuntbike, bench_bike):
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} is missing: build with -DSTUNTBIKE_BENCH=ON first")
    rides = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app", "data")
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "lap.txt")
        with open(script, "w") as f:
            f.write(lap_script(os.path.join(rides, "full_ride.txt")))
        # More frames than the soak can ride (a headless ride runs about a thousand times
        # faster than real time): the run is ended when the time is up.
        frames = 2147483647
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        procs = {
            "ride": subprocess.Popen(
                [stuntbike, "--headless", "--scene", "8", "--frame-time", str(FRAME_TIME),
                 "--frames", str(frames), "--seed", "1", "--data-dir",
                 os.path.join(work, "data"), "--input", script, "--input-repeat",
                 str(LAP_SECONDS)], **quiet),
            "reload": subprocess.Popen(
                [bench_bike, "--benchmark_filter=BM_ReloadSoak"], **quiet),
        }
        samples = {name: [] for name in procs}
        began = time.monotonic()
        interval = max(0.5, seconds / samples_wanted)
        try:
            while time.monotonic() - began < seconds:
                time.sleep(interval)
                now = time.monotonic() - began
                for name, p in procs.items():
                    kb = resident_kb(p.pid) if p.poll() is None else None
                    if kb is not None:
                        samples[name].append((now, kb))
        finally:
            for name, p in procs.items():
                ended = p.poll()
                if ended is not None:
                    print(f"   {name}: ended early with code {ended}", file=out)
                p.send_signal(signal.SIGTERM)
            for p in procs.values():
                try:
                    p.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
    if csv:
        with open(csv, "w") as f:
            f.write("process,seconds,resident_kb\n")
            for name, rows in samples.items():
                f.writelines(f"{name},{t:.1f},{kb}\n" for t, kb in rows)
    print(f"   soak of {seconds:.0f} s, resident memory sampled every {interval:.1f} s:", file=out)
    return all([judge(name, rows) for name, rows in samples.items()])


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default="build", help="Release build folder with benchmarks")
    p.add_argument("--seconds", type=float, default=600, help="length of the soak")
    p.add_argument("--samples", type=int, default=120, help="samples of each process")
    p.add_argument("--csv", help="also write every sample to this file")
    args = p.parse_args()
    sys.exit(0 if soak(args.build, args.seconds, args.samples, args.csv) else 1)


if __name__ == "__main__":
    main()
