#!/usr/bin/env python3
"""The performance table: builds the benchmarks, runs them and the game, prints figure | goal | now.

    tools/perf.py [--build DIR] [--no-build] [--starts 10] [--windows 450x800,...] [--pin 0,1]
                  [--only start,idle,...] [--json FILE]

Builds a Release tree with the benchmarks (build-perf/ unless --build names another; --no-build
uses it as it is), then measures, each figure as a median where it is timed:

  battle   bench/BattleBench: a battle frame at 1,000 and 10,000 enemies, speeds 1 and 3, and the
           allocations per frame (its own counter)
  physics  bench/PhysicsBench: the physics step at 1,000 colliders
  render   bench/RenderBench: the idle home frame and a battle frame of the software renderer
  window   bench/WindowFrameBench: a whole window frame at 450 x 800 (1,000 enemies)
  driven   a 60-wave battle driven by `until state WIN` (headless game, speed 3): game time over wall time
  start    --starts starts of the game in a window on a virtual X server at each of --windows
           (450 x 800 first, then the sizes players and CI use), pinned to --pin's cores: the time from
           launching the program to its first frame on screen, a first start in a new data folder and
           a later start in it, and the breakdown the game logs
  idle     the home screen in the window with nothing moving: CPU of one core (pinned)
  memory   resident memory headless after a battle; the window's anonymous memory at home, with GL and
           with SDL's software renderer (no GL driver loaded); and heaptrack's peak heap of the window
           at home split into the game's own allocations and the GL driver's (see split_heap_stacks:
           what is counted where). Leaves out mapped code and files (the driver's 100 MB of shared
           libraries, fonts read through mmap), and the X server's side of the window

Needs Xvfb for start, idle and memory (scripts/install-deps.sh installs it); a figure that cannot be
measured shows "--" with the reason. Exits 0 when it ran, whatever the figures.
"""
import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINDOW = "450x800"
# The start figure's window sizes: the default, then those CI and players use.
START_WINDOWS = (WINDOW, "1280x720", "400x1000", "720x1280")
# A returning player: tutorial done, so home is still once it has faded in.
RETURNING = [("tutorialStepReached", "int", "31"), ("FirstData", "int", "1")]


def log(message):
    print(message, file=sys.stderr, flush=True)


def median(values):
    return statistics.median(values) if values else None


# ---------------------------------------------------------------------------------------------
# Building and benchmarks


def build(build_dir):
    log(f"perf: building {build_dir} (Release, benchmarks on)")
    subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DRINGWARDEN_BENCH=ON",
                    "-DRINGWARDEN_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(max(1, min(4, os.cpu_count() or 1)))], check=True,
                   stdout=subprocess.DEVNULL)


def run_bench(build_dir, name, bench_filter, repetitions=5, env_extra=None):
    """The benchmark's runs as {run name: {real_time_ms, counters...}}, medians of the repetitions."""
    binary = os.path.join(build_dir, "bench", name)
    if not os.path.exists(binary):
        return None, f"{name} not built"
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    if env_extra:
        env.update(env_extra)
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [binary, f"--benchmark_filter={bench_filter}", f"--benchmark_repetitions={repetitions}",
                   "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json"]
        proc = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if proc.returncode != 0:
            return None, f"{name} failed: {proc.stderr.strip().splitlines()[-1:] or proc.returncode}"
        try:
            data = json.load(open(out.name))
        except (OSError, ValueError) as error:
            return None, f"{name}: unreadable output ({error})"
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            runs[b.get("run_name", b["name"])] = {"error": b.get("error_message", "error")}
            continue
        if b.get("aggregate_name", "median" if repetitions == 1 else None) != "median":
            if repetitions != 1 or b.get("run_type") == "aggregate":
                continue
        entry = {"ms": b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-6)}
        for key, value in b.items():
            if isinstance(value, (int, float)) and key not in ("real_time", "cpu_time", "iterations", "repetitions",
                                                                "repetition_index", "threads", "family_index",
                                                                "per_family_instance_index"):
                entry[key] = value
        runs[b.get("run_name", b["name"])] = entry
    return runs, None


def find(runs, benchmark, *arguments):
    """The run of benchmark whose name has each of arguments among its /-separated parts ("1000" also
    matches a named "enemies:1000")."""
    def has(parts, argument):
        return any(p == argument or (":" not in argument and p.split(":")[-1] == argument) for p in parts)

    for name, entry in (runs or {}).items():
        parts = name.split("/")
        if parts[0] == benchmark and all(has(parts[1:], a) for a in arguments) and "error" not in entry:
            return entry
    return None


def battle_run(runs, enemies, speed=1):
    """BM_BattleFrame at a crowd and speed, whether its arguments are named (enemies:N/speed:S) or not."""
    for name, entry in (runs or {}).items():
        parts = name.split("/")
        if parts[0] != "BM_BattleFrame" or "error" in entry:
            continue
        values = {"enemies": None, "speed": 1}
        plain = [p for p in parts[1:] if p.isdigit()]
        for key, p in zip(("enemies", "speed"), plain):
            values[key] = int(p)
        for p in parts[1:]:
            if ":" in p:
                key, _, value = p.partition(":")
                if value.isdigit():
                    values[key] = int(value)
        if values["enemies"] == enemies and values["speed"] == speed:
            return entry
    return None


def allocations(entry):
    for key, value in (entry or {}).items():
        if "alloc" in key:
            return value
    return None


# ---------------------------------------------------------------------------------------------
# The game in a window


class Display:
    """A virtual X server of our own, for every window figure."""

    def __init__(self):
        self.proc = None
        self.name = None
        if not shutil.which("Xvfb"):
            return
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                      "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if number:
            self.name = ":" + number
        else:
            self.close()

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


def prepare(binary, data, prefs):
    for key, kind, value in prefs:
        subprocess.run([binary, "--data", data, "prefs", "set", key, kind, value], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def game_env(display):
    env = dict(os.environ, DISPLAY=display.name)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def start_once(binary, data, display, window=WINDOW, pin=None):
    """One start: (ms from launch to the first frame on screen, {phase: ms}), then the game is closed."""
    command = [binary, "--data", data, "--window", window, "--verbose"]
    if pin and shutil.which("taskset"):
        command = ["taskset", "-c", str(pin)] + command
    launched = time.monotonic()
    proc = subprocess.Popen(command, env=game_env(display), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, bufsize=1)
    shown = None
    phases = {}
    watchdog = threading.Timer(60, proc.kill)  # a game that never shows a frame
    watchdog.start()
    try:
        for line in proc.stderr:
            match = re.search(r"startup: (.+?) ([0-9.]+) ms", line)
            if match and "first frame shown" not in match.group(1):
                phases[match.group(1)] = float(match.group(2))
            if "window: first frame shown" in line and shown is None:
                shown = (time.monotonic() - launched) * 1000
                if not phases:
                    break  # a build that logs no breakdown
            if "startup: first frame shown" in line:
                break
    finally:
        watchdog.cancel()
        proc.send_signal(signal.SIGTERM)  # the window system's close: the game saves and quits
        try:
            proc.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
    return shown, phases


def measure_start(binary, display, starts, windows=(WINDOW,), pin=None):
    """Per window size: medians of a first start in a new data folder and of a later start in it."""
    if not display.name:
        return None, "no Xvfb"
    runs = {w: {"first_all": [], "later_all": [], "b_first": [], "b_later": []} for w in windows}
    with tempfile.TemporaryDirectory(prefix="rw-perf-") as tmp:
        # The sizes interleaved, so a busy spell of the machine spreads over all of them.
        for i in range(starts):
            for w in windows:
                # A first start in a data folder of its own (nothing kept yet), then a later start in it.
                data = os.path.join(tmp, f"d{i}-{w}")
                os.makedirs(data)
                prepare(binary, data, RETURNING)
                r = runs[w]
                for kind in ("first", "later"):
                    ms, phases = start_once(binary, data, display, w, pin)
                    if ms is not None:
                        r[kind + "_all"].append(ms)
                        r["b_" + kind].append(phases)
    if not any(r["later_all"] for r in runs.values()):
        return None, "the game showed no frame"

    def phase_medians(breakdowns):
        names = []
        for b in breakdowns:
            names += [n for n in b if n not in names]
        return {n: median([b[n] for b in breakdowns if n in b]) for n in names}

    result = {}
    for w, r in runs.items():
        result[w] = {"first": median(r["first_all"]), "later": median(r["later_all"]), "first_all": r["first_all"],
                     "later_all": r["later_all"], "breakdown_first": phase_medians(r["b_first"]),
                     "breakdown_later": phase_medians(r["b_later"])}
    return result, None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def smaps_kib(pid, field):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as smaps:
            for line in smaps:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def measure_idle_and_window_memory(binary, display, settle=4.0, seconds=6.0, env_extra=None, core=0):
    """CPU of one core at home with nothing moving (pinned to one core), and its anonymous memory."""
    if not display.name:
        return None, "no Xvfb"
    with tempfile.TemporaryDirectory(prefix="rw-perf-") as data:
        prepare(binary, data, RETURNING)
        command = [binary, "--data", data, "--window", WINDOW]
        if shutil.which("taskset"):
            command = ["taskset", "-c", str(core)] + command
        env = game_env(display)
        env.update(env_extra or {})
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            if proc.poll() is not None:
                return None, "the game stopped"
            before, start = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(seconds)
            used, wall = cpu_seconds(proc.pid) - before, time.monotonic() - start
            anon = smaps_kib(proc.pid, "Anonymous")
            rss = smaps_kib(proc.pid, "Rss")
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
    return {"cpu_percent": 100.0 * used / wall, "anon_mb": anon / 1024 if anon else None,
            "rss_mb": rss / 1024 if rss else None}, None


# Who holds the window's heap. heaptrack records every allocation with its call stack; at the peak,
# bytes allocated where the innermost frames are code without symbols (the GL driver, SDL's renderer
# under it, the X libraries) called from the renderer's window, texture, atlas or present calls are
# the driver's, and everything else is the game's own: its objects, its data, and what the libraries
# it calls for its own data hold (fonts, the store, JSON). Texture pixels count as the driver's: the
# game frees its copy once a picture is uploaded, and the driver keeps its own.
DRIVER_CALLERS = re.compile(r"Renderer::OpenWindow|Renderer::Present|TextureCache::Upload|CopyIntoAtlas|"
                            r"GameApplication::WindowFrame|SceneRenderer::|glX|SDL_GL_|SDL_CreateRenderer|"
                            r"SDL_CreateWindow|SDL_RenderPresent|call_init|_dl_|X[A-Z]\w*\(|xcb_|_X\w+")


def split_heap_stacks(lines):
    """(game's own bytes, driver bytes, {driver caller: bytes}) from heaptrack's peak stacks."""
    game = driver = 0
    callers = {}
    for line in lines:
        stack, _, cost = line.rstrip("\n").rpartition(" ")
        if not cost.isdigit():
            continue
        frames = [f for f in stack.split(";") if f.strip() and not re.match(
            r"(std::|void std::|__|operator new|malloc|calloc|realloc|posix_memalign|aligned_alloc)", f)]
        resolved = [f for f in frames if not f.startswith("0x")]
        caller = resolved[-1] if resolved else "?"
        unresolved_leaf = bool(frames) and frames[-1].startswith("0x")
        if unresolved_leaf and DRIVER_CALLERS.search(caller) or re.match(r"(glX|SDL_GL_|X[A-Z]|xcb_|_X)", caller):
            driver += int(cost)
            name = re.sub(r"\(.*", "", caller)
            callers[name] = callers.get(name, 0) + int(cost)
        else:
            game += int(cost)
    return game, driver, callers


def measure_window_heap(binary, display, seconds=6.0):
    """heaptrack's peak heap of the window at home, split into the game's own and the GL driver's."""
    if not display.name:
        return None, "no Xvfb"
    if not shutil.which("heaptrack") or not shutil.which("heaptrack_print"):
        return None, "no heaptrack"
    with tempfile.TemporaryDirectory(prefix="rw-perf-") as tmp:
        data = os.path.join(tmp, "data")
        os.makedirs(data)
        prepare(binary, data, RETURNING)
        out = os.path.join(tmp, "heap")
        tracer = subprocess.Popen(["heaptrack", "-o", out, binary, "--data", data, "--window", WINDOW],
                                  env=game_env(display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        # The game is heaptrack's child (beside its interpreter, which must go on): closed as the window
        # system would, so the trace ends cleanly.
        game = os.path.realpath(binary)
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                if int(fields[1]) == tracer.pid and os.path.realpath(f"/proc/{pid}/exe") == game:
                    os.kill(int(pid), signal.SIGTERM)
            except (OSError, ValueError, IndexError):
                continue
        try:
            tracer.wait(timeout=60)
        except subprocess.TimeoutExpired:
            tracer.kill()
            return None, "heaptrack did not finish"
        traces = [os.path.join(tmp, f) for f in os.listdir(tmp) if f.startswith("heap")]
        if not traces:
            return None, "no heaptrack file"
        stacks = os.path.join(tmp, "stacks.txt")
        printed = subprocess.run(["heaptrack_print", traces[0], "--flamegraph-cost-type", "peak", "-F", stacks],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        peak = re.search(r"peak heap memory consumption: ([0-9.]+)([KMG]?)", printed.stdout)
        if not os.path.exists(stacks):
            return None, "heaptrack_print wrote no stacks"
        with open(stacks) as lines:
            game, driver, callers = split_heap_stacks(lines)
    unit = {"": 1 / 2 ** 20, "K": 1 / 1024, "M": 1, "G": 1024}
    return {"peak_mb": float(peak.group(1)) * unit[peak.group(2)] if peak else None, "game_mb": game / 2 ** 20,
            "driver_mb": driver / 2 ** 20,
            "driver_callers_mb": {k: v / 2 ** 20 for k, v in sorted(callers.items(), key=lambda kv: -kv[1])}}, None


# ---------------------------------------------------------------------------------------------
# The game headless


def measure_driven(binary, top_speed_tries=6):
    """A battle played by the driver at the top speed with `until state GAME_OVER`: game time / wall time."""
    prefs = RETURNING + [("RemainRetrive", "int", "0"), ("LAB_GAME_SPEED", "int", "50")]
    with tempfile.TemporaryDirectory(prefix="rw-perf-") as data:
        prepare(binary, data, prefs)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([binary, "--headless", "--data", data, "--seed", "1", "--script", "-"], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

        def dump(*commands):
            proc.stdin.write("".join(c + "\n" for c in commands) + "dump -\n")
            proc.stdin.flush()
            text = ""
            while True:  # one JSON document, possibly over several lines
                line = proc.stdout.readline()
                if not line:
                    raise EOFError("the game stopped")
                text += line
                try:
                    return json.loads(text)
                except ValueError:
                    continue

        try:
            state = dump("key Space", "frames 2")
            speeds = [state["gameSpeed"]]
            for _ in range(top_speed_tries):  # the speed button steps up, then wraps to the first
                state = dump("tap gameSpeedBtn", "frames 2")
                if state["gameSpeed"] < speeds[-1]:
                    break
                speeds.append(state["gameSpeed"])
            while state["gameSpeed"] < max(speeds):
                state = dump("tap gameSpeedBtn", "frames 2")
            start_real, start_wave = state["realTime"], state["wave"]
            started = time.monotonic()
            end = dump("until state GAME_OVER 36000")
            wall = time.monotonic() - started
            proc.stdin.write("quit\n")
            proc.stdin.close()
            proc.wait(timeout=60)
        except (OSError, EOFError, ValueError, KeyError, subprocess.TimeoutExpired) as error:
            proc.kill()
            return None, f"driver: {error}"
    game_seconds = (end["realTime"] - start_real) * state["gameSpeed"]
    return {"ratio": game_seconds / wall if wall > 0 else None, "speed": state["gameSpeed"],
            "waves": end["wave"] - start_wave + 1, "game_s": game_seconds, "wall_s": wall}, None


def measure_headless_memory(binary):
    """Peak resident memory of a headless game that plays a battle (a minute of it at speed 1)."""
    with tempfile.TemporaryDirectory(prefix="rw-perf-") as data:
        prepare(binary, data, RETURNING)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen([binary, "--headless", "--data", data, "--seed", "1", "--script", "-"], env=env,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        peak = None
        try:
            # The dump's answer is the sign the frames before it have run.
            proc.stdin.write("key Space\nframes 3600\ndump -\n")
            proc.stdin.flush()
            if proc.stdout.readline():
                with open(f"/proc/{proc.pid}/status") as status:
                    for line in status:
                        if line.startswith("VmHWM:"):
                            peak = int(line.split()[1])
            proc.stdin.write("quit\n")
            proc.stdin.close()
            proc.wait(timeout=60)
        except (OSError, subprocess.TimeoutExpired):
            proc.kill()
    return ({"peak_mb": peak / 1024}, None) if peak else (None, "no figure")


# ---------------------------------------------------------------------------------------------
# The table


def fmt_ms(value, digits=2):
    return "--" if value is None else f"{value:.{digits}f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-perf"), help="the build folder")
    parser.add_argument("--no-build", action="store_true", help="use the build folder as it is")
    parser.add_argument("--starts", type=int, default=10,
                        help="starts measured at each window size (each a first and a later start)")
    parser.add_argument("--windows", default=",".join(START_WINDOWS),
                        help="window sizes of the start figure, comma-separated (the first is the table's)")
    parser.add_argument("--pin", default="0,1", help="cores the start runs are pinned to (taskset -c; '' for none)")
    parser.add_argument("--only", default="", help="comma-separated figures: battle,physics,render,window,"
                                                   "driven,start,idle,memory")
    parser.add_argument("--repetitions", type=int, default=5, help="repetitions of each benchmark (medians)")
    parser.add_argument("--json", help="also write every figure to this file")
    args = parser.parse_args()
    only = set(filter(None, args.only.split(",")))

    def wanted(name):
        return not only or name in only

    build_dir = os.path.abspath(args.build)
    if not args.no_build:
        build(build_dir)
    binary = os.path.join(build_dir, "ringwarden")
    figures, notes = {}, {}

    if wanted("battle"):
        log("perf: BattleBench")
        figures["battle"], notes["battle"] = run_bench(build_dir, "BattleBench", "BM_BattleFrame", args.repetitions)
    if wanted("physics"):
        log("perf: PhysicsBench")
        figures["physics"], notes["physics"] = run_bench(build_dir, "PhysicsBench", "BM_PhysicsStep/", args.repetitions)
    if wanted("render"):
        log("perf: RenderBench")
        figures["render"], notes["render"] = run_bench(build_dir, "RenderBench", "BM_IdleHome|BM_DrawBattleFrame",
                                                       args.repetitions)

    display = Display() if any(wanted(n) for n in ("window", "start", "idle", "memory")) else None
    try:
        if wanted("window"):
            log("perf: WindowFrameBench")
            extra = {"DISPLAY": display.name, "SDL_VIDEODRIVER": "x11"} if display and display.name else None
            figures["window"], notes["window"] = run_bench(build_dir, "WindowFrameBench", "BM_WindowBattleFrame",
                                                           repetitions=min(3, args.repetitions), env_extra=extra)
        if wanted("start"):
            windows = [w for w in args.windows.split(",") if w]
            log(f"perf: {args.starts} starts in the window at {', '.join(windows)}")
            figures["start"], notes["start"] = measure_start(binary, display, args.starts, windows, args.pin)
        if wanted("idle") or wanted("memory"):
            log("perf: the idle home screen in the window")
            figures["idle"], notes["idle"] = measure_idle_and_window_memory(binary, display)
        if wanted("memory"):
            log("perf: the home screen in the window without GL (SDL's software renderer), and under heaptrack")
            figures["window_soft"], notes["window_soft"] = measure_idle_and_window_memory(
                binary, display, settle=4.0, seconds=0.5, env_extra={"SDL_RENDER_DRIVER": "software"})
            figures["window_heap"], notes["window_heap"] = measure_window_heap(binary, display)
    finally:
        if display:
            display.close()
    if wanted("driven"):
        log("perf: a battle driven by until")
        figures["driven"], notes["driven"] = measure_driven(binary)
    if wanted("memory"):
        log("perf: memory headless")
        figures["memory"], notes["memory"] = measure_headless_memory(binary)

    rows = []

    def row(figure, goal, now):
        rows.append((figure, goal, now))

    def why(name):
        return f"-- ({notes.get(name)})" if notes.get(name) else "--"

    idle = figures.get("idle")
    if wanted("idle"):
        row("idle home screen in the window (Xvfb), CPU of one core", "<= 3 %",
            f"{idle['cpu_percent']:.1f} %" if idle else why("idle"))

    battle = figures.get("battle")
    if wanted("battle"):
        b1, b3, b10 = battle_run(battle, 1000), battle_run(battle, 1000, 3), battle_run(battle, 10000)
        row("battle frame, 1,000 enemies, speed 1 / speed 3", "<= 0.5 ms / <= 0.5 ms",
            f"{fmt_ms(b1 and b1['ms'], 3)} / {fmt_ms(b3 and b3['ms'], 3)}" if battle else why("battle"))
        b5 = battle_run(battle, 5000)
        if b5:
            row("battle frame, 5,000 enemies", "--", fmt_ms(b5["ms"], 3))
        ratio = b10["ms"] / b1["ms"] if b1 and b10 else None
        row("t(10,000 enemies) / t(1,000)", "<= 12",
            f"{ratio:.1f}" if ratio else why("battle") if not battle else "-- (no 10,000-enemy run)")
        allocs = allocations(b1)
        row("allocations per battle frame at 1,000 enemies", "0 in steady state",
            f"{allocs:.1f}" if allocs is not None else why("battle") if not battle else "-- (no counter)")
    if wanted("physics"):
        p = find(figures.get("physics"), "BM_PhysicsStep", "1000")
        row("physics per frame at 1,000 colliders", "--", fmt_ms(p and p["ms"], 3) if p else why("physics"))
    if wanted("render"):
        r = find(figures.get("render"), "BM_IdleHomeFrame")
        row("idle home frame (software renderer, headless)", "--", fmt_ms(r and r["ms"], 3) if r else why("render"))
    if wanted("window"):
        w = find(figures.get("window"), "BM_WindowBattleFrame", "1000", "width:450") or \
            find(figures.get("window"), "BM_WindowBattleFrame", "1000")
        if w:
            row("window frame at 1,000 enemies (450 x 800)", "<= 16.7 ms",
                f"{w['ms']:.1f} ms ({1000 / w['ms']:.0f} fps)")
        else:
            row("window frame at 1,000 enemies (450 x 800)", "<= 16.7 ms", why("window"))
        # The fixed part (the map, the interface, the present) and a smaller crowd, with the share of
        # frames whose unchanged start came from the renderer's kept copy.
        for enemies, label in (("0", "no enemies: the fixed part"), ("300", "300 enemies")):
            e = find(figures.get("window"), "BM_WindowBattleFrame", enemies, "width:450")
            if e:
                kept = e.get("kept")
                row(f"window frame, {label} (450 x 800)", "--",
                    f"{e['ms']:.1f} ms" + (f" (start kept in {kept:.0%} of frames)" if kept is not None else ""))
    if wanted("driven"):
        d = figures.get("driven")
        row("a battle driven by `until state GAME_OVER` at the top speed (game time / wall time)", ">= 2,000x",
            f"{d['ratio']:.0f}x ({d['waves']} waves at speed {d['speed']:g}, {d['game_s']:.0f} s of game)"
            if d and d.get("ratio") else why("driven"))
    start = figures.get("start")
    if wanted("start"):
        if start:
            pinned = f", cores {args.pin}" if args.pin else ""
            for w, s in start.items():
                first = f"{s['first']:.0f}" if s["first"] is not None else "--"
                later = f"{s['later']:.0f}" if s["later"] is not None else "--"
                row(f"start to the first interactive frame in the window, {w.replace('x', ' x ')}", "<= 250 ms",
                    f"{later} ms (first start in a new data folder {first} ms); median of "
                    f"{len(s['later_all'])}{pinned}")
        else:
            row("start to the first interactive frame in the window", "<= 250 ms", why("start"))
    if wanted("memory") or wanted("idle"):
        mem = figures.get("memory")
        heap = figures.get("window_heap")
        soft = figures.get("window_soft")
        headless = f"{mem['peak_mb']:.0f} MB" if mem else why("memory")
        anon = f"{idle['anon_mb']:.0f} MB" if idle and idle.get("anon_mb") else why("idle")
        own = f"{heap['game_mb']:.1f} MB" if heap else why("window_heap")
        row("memory: headless (peak RSS) / the window's own heap (heaptrack, the game's allocations)",
            "<= 40 MB / <= 40 MB", f"{headless} / {own}; the window's anonymous memory {anon}, GL driver included")
        if heap:
            row("  the window's heap at home, heaptrack's peak", "--",
                f"{heap['peak_mb']:.1f} MB: the game's own {heap['game_mb']:.1f} MB, the GL driver and SDL's renderer "
                f"{heap['driver_mb']:.1f} MB (textures, atlas, context, shaders; see split_heap_stacks)")
        if soft and soft.get("anon_mb"):
            row("  the window's anonymous memory with SDL's software renderer (no GL driver)", "--",
                f"{soft['anon_mb']:.0f} MB (the textures then sit in SDL's own surfaces; the difference to {anon} is "
                f"the GL driver's context, shaders and code generator)")

    widths = [max(len(r[i]) for r in rows + [("figure", "goal", "now")]) for i in range(3)]
    print("| " + " | ".join(h.ljust(widths[i]) for i, h in enumerate(("figure", "goal", "now"))) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(cell.ljust(widths[i]) for i, cell in enumerate(r)) + " |")
    if start:
        for w, s in start.items():
            for label, key in (("later start", "breakdown_later"), ("first start", "breakdown_first")):
                print(f"\nstart-up breakdown at {w}, {label} (medians, ms):")
                for phase, ms in s[key].items():
                    print(f"  {phase:<48} {ms:7.1f}")
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"figures": figures, "notes": notes}, out, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
