#!/usr/bin/env python3
"""The game's five performance figures, each with its ratio, measured side by side in one run
(the machines are shared and noisy: only the ratios within one run mean anything).

    bench/perf_figures.py YARDSTICK_DIR [--build BUILD_DIR] [--rounds N] [--soak SECONDS]
                          [--no-instructions] [--only N,...] [--against OLD_BUILD_DIR]

YARDSTICK_DIR holds ride.cpp, the bare-Bullet ride the game's ride is compared with; it is built
here with g++. BUILD_DIR is a Release build with the benchmarks (default: build).

  1. ride: the game's headless ride per physics step against the bare-Bullet ride, in processor
     time and in instructions (callgrind)
  2. allocations: heap allocations over a whole ride from the level's first frame, and over a
     desert level opened at launch, to its finish
  3. start-up: launch to the first frame of the level headless against loading it alone
  4. rendering: a level frame against an empty frame, Mesa's software renderer, 4 threads
  5. memory: peak resident memory of a windowed level against an empty window; with --soak,
     resident memory sampled over that many seconds of headless rides (bench/memory_soak.py)

--only picks figures by number. --against measures the memory figure of another build in the
same run, each round taking the two builds in turn, so a change is seen before and after on
the same machine at the same time.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import memory_soak  # noqa: E402  (beside this script)

RIDE_STEPS = 3000  # frames of BM_SixtySecondRide, one physics step each
YARD_STEPS = 20000  # timed steps of the bare ride (after its 500 warm-up steps)


def run(cmd, env=None, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True,
                          env={**os.environ, **(env or {})}, **kw).stdout


def cpu_seconds(cmd):
    """Processor time of a child process: on a busy machine wall time mostly measures others."""
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{cmd[0]} failed with {proc.returncode}")
    return usage.ru_utime + usage.ru_stime


def bench(exe, name, env=None, extra=()):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run([exe, f"--benchmark_filter={name}", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json", *extra], env=env)
        return json.load(open(out.name))["benchmarks"]


def ratio_line(label, value, unit, ref_label, ref, ref_unit, goal):
    r = value / ref
    mark = "ok" if r <= goal else "over"
    print(f"{label}: {value:.2f} {unit} against {ref_label} {ref:.2f} {ref_unit}: "
          f"ratio {r:.2f} (goal at most {goal}, {mark})")


def ride(args, work):
    yard = os.path.join(work, "ride")
    run(["g++", "-O2", "-std=c++20", "-DMESHES=8", "-DGH=8", "-DRAG=1",
         os.path.join(args.yardstick, "ride.cpp"), "-I/usr/include/bullet", "-lBulletDynamics",
         "-lBulletCollision", "-lLinearMath", "-o", yard])
    bare, game = [], []
    for _ in range(args.rounds):  # interleaved, so both see the same machine
        bare.append(cpu_seconds([yard, str(YARD_STEPS)]) * 1e6 / (YARD_STEPS + 500))
        b = bench(args.bench_bike, "BM_SixtySecondRide/")[0]
        game.append(b["cpu_time"] * 1000.0 / RIDE_STEPS)  # ms per ride -> us per step
    ratio_line("1. ride per physics step (processor time)", statistics.median(game), "us",
               "bare Bullet", statistics.median(bare), "us", 1.3)
    if args.instructions:
        ride_instructions(args, yard)


def callgrind_instructions(cmd, toggle=None):
    """Instructions a command runs under callgrind (repeatable, whatever the machine does)."""
    with tempfile.NamedTemporaryFile(suffix=".cg") as out:
        extra = [f"--toggle-collect={toggle}"] if toggle else []
        res = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out.name}",
                              *extra, *cmd], capture_output=True, text=True)
        if res.returncode != 0:
            sys.exit(f"callgrind failed on {cmd[0]}: {res.stderr[-500:]}")
        for line in res.stderr.splitlines():
            if "Collected :" in line:
                return int(line.split(":")[-1].strip())
    sys.exit("callgrind printed no total")


def ride_instructions(args, yard):
    """The same ratio in instructions: the bare ride's steps by the difference of two lengths
    (its set-up cancels), the game's frames of the timed rides (three of RIDE_STEPS, plus the
    untimed first frame of each, which is counted here)."""
    short, long_ = 1000, 5000
    bare = (callgrind_instructions([yard, str(long_)]) -
            callgrind_instructions([yard, str(short)])) / (long_ - short)
    frames = 3 * (RIDE_STEPS + 1)
    game = callgrind_instructions([args.bench_bike, "--benchmark_filter=BM_SixtySecondRide/"],
                                  toggle="engine::World::Frame(float)") / frames
    ratio_line("   in instructions (callgrind)", game / 1000, "k", "bare Bullet", bare / 1000, "k",
               1.3)


def allocations(args):
    b = bench(args.bench_bike, "BM_FullRideAllocations")[0]
    print(f"2. allocations over a whole ride (jumps, nitro, planks, crash, ragdoll, respawn) "
          f"after the level's first frame: {int(b['warm_allocs'])} (goal 0)")
    b = bench(args.bench_bike, "BM_LevelAtLaunchAllocations")[0]
    print(f"   desert level 1 opened at launch with network (videos load), the autopilot to the "
          f"finish: {int(b['warm_allocs'])} (goal 0)")


def startup(args, work):
    data = os.path.join(work, "data")
    cmd = [args.stuntbike, "--headless", "--frames", "1", "--data-dir", data]
    run(cmd)  # the first start makes the sounds and keeps them
    launches, loads = [], []
    for _ in range(args.rounds):
        launches.append(cpu_seconds(cmd) * 1000)
        loads.append(bench(args.bench_bike, "BM_LoadTestTrack",
                           env={"STUNTBIKE_BENCH_DATA": data})[0]["cpu_time"])
    ratio_line("3. start-up (processor time), a headless launch to the level's first frame and out", statistics.median(launches),
               "ms", "loading the level alone (first load of a process)", statistics.median(loads), "ms", 2.0)


def rendering(args):
    env = {"SDL_VIDEODRIVER": "offscreen", "LP_NUM_THREADS": "4"}
    wall, cpu, label = {}, {}, ""
    for _ in range(args.rounds):  # the median of several runs: a loaded machine is noisy
        for r in bench(args.bench_level_frame, "/-1/", env=env, extra=["--benchmark_min_time=1"]):
            name = r["name"].split("/")[0]
            wall.setdefault(name, []).append(1000 / r["fps"])
            cpu.setdefault(name, []).append(r.get("cpu_ms", 0))
            label = r.get("label", label)
    empty, level = statistics.median(wall["BM_EmptyFrame"]), statistics.median(wall["BM_LevelFrame"])
    print(f"4. rendering at 1280x720 on the software renderer, 4 threads, default quality "
          f"({label}): level frame {level:.1f} ms ({1000 / level:.0f} fps; goal 60 fps or more), "
          f"empty frame {empty:.1f} ms: ratio {level / empty:.2f}; processor time of all threads "
          f"{statistics.median(cpu['BM_LevelFrame']):.1f} ms against "
          f"{statistics.median(cpu['BM_EmptyFrame']):.1f} ms")


def peak_kb(cmd, env):
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *cmd], capture_output=True, text=True,
                         env={**os.environ, **env}, check=True)
    return int(out.stderr.strip().splitlines()[-1])


def memory_of(build, work, rounds):
    """Median peak resident memory (kB) of the windowed level and of the empty window."""
    env = {"SDL_VIDEODRIVER": "offscreen", "LP_NUM_THREADS": "4"}
    stuntbike = os.path.join(build, "app/stuntbike")
    level_frame = os.path.join(build, "bench/bike/bench_level_frame")
    data = os.path.join(work, "data-" + str(abs(hash(os.path.abspath(build)))))
    run([stuntbike, "--headless", "--frames", "1", "--data-dir", data])  # makes the sounds
    levels, empties = [], []
    for _ in range(rounds):
        # A level itself, not the splash that a bare launch shows for its first 300 frames.
        levels.append(peak_kb([stuntbike, "--level", "desert:1", "--frames", "300",
                               "--frame-time", "0.0166", "--data-dir", data], env))
        empties.append(peak_kb([level_frame, "--benchmark_filter=BM_EmptyFrame/-1/",
                                "--benchmark_min_time=0.5"], env))
    return statistics.median(levels), statistics.median(empties)


def memory(args, work):
    builds = [("", args.build)] + ([("before: ", args.against)] if args.against else [])
    figures = {label: [] for label, _ in builds}
    for _ in range(args.rounds):  # the builds in turn, so both see the same machine
        for label, build in builds:
            figures[label].append(memory_of(build, work, 1))
    for label, build in reversed(builds):
        level = statistics.median(f[0] for f in figures[label])
        empty = statistics.median(f[1] for f in figures[label])
        ratio_line(f"5. {label}peak memory, windowed level (desert 1)", level / 1024, "MB",
                   "an empty window", empty / 1024, "MB", 1.2)
    if args.soak > 0:
        memory_soak.soak(args.build, args.soak)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("yardstick", help="folder holding the bare-Bullet ride.cpp")
    p.add_argument("--build", default="build", help="Release build folder with benchmarks")
    p.add_argument("--rounds", type=int, default=3, help="interleaved rounds per ratio")
    p.add_argument("--soak", type=float, default=0, help="seconds of headless rides to sample")
    p.add_argument("--no-instructions", dest="instructions", action="store_false",
                   help="skip the ride's instruction counts (callgrind, about a minute)")
    p.add_argument("--only", default="1,2,3,4,5", help="figures to measure, by number")
    p.add_argument("--against", help="another Release build whose memory figure to measure too")
    args = p.parse_args()
    only = {int(n) for n in args.only.split(",") if n.strip()}
    args.bench_bike = os.path.join(args.build, "bench/bike/bench_bike")
    args.bench_level_frame = os.path.join(args.build, "bench/bike/bench_level_frame")
    args.stuntbike = os.path.join(args.build, "app/stuntbike")
    for exe in (args.bench_bike, args.bench_level_frame, args.stuntbike):
        if not os.access(exe, os.X_OK):
            sys.exit(f"{exe} is missing: build with -DSTUNTBIKE_BENCH=ON first")
    if 1 in only and not os.path.isfile(os.path.join(args.yardstick, "ride.cpp")):
        sys.exit(f"no ride.cpp in {args.yardstick}")
    if args.against:
        for exe in ("app/stuntbike", "bench/bike/bench_level_frame"):
            if not os.access(os.path.join(args.against, exe), os.X_OK):
                sys.exit(f"{args.against}/{exe} is missing")
    with tempfile.TemporaryDirectory() as work:
        if 1 in only:
            ride(args, work)
        if 2 in only:
            allocations(args)
        if 3 in only:
            startup(args, work)
        if 4 in only:
            rendering(args)
        if 5 in only:
            memory(args, work)


if __name__ == "__main__":
    main()
