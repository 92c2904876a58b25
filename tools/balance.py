#!/usr/bin/env python3
"""Runs the balance bot (bench/BalanceBot.cpp) and prints its table: whole battles of world 1 played
headless by a bot that spends its coins on the cheapest of the attack, attack-speed, health and
regeneration lines, one row per permanent level of the attack and health lines.

The bot is built first when the build folder lacks it or its sources are newer (a release build
with the benchmarks on, as ./test.sh and ./run.sh make in build/).

    python3 tools/balance.py                         # levels 0, 5, 10, 20; 8 seeds each
    python3 tools/balance.py --levels 0,20 --seeds 4
    python3 tools/balance.py --json                  # every battle, as JSON
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGET = "BalanceBot"


class ArgumentParser(argparse.ArgumentParser):
    """A bad command line gets one clear line and status 2."""

    def error(self, message):
        print(f"{self.prog}: {message} (see --help)", file=sys.stderr)
        sys.exit(2)


def level_list(text):
    try:
        levels = [int(item) for item in text.split(",") if item.strip()]
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a comma-separated list of whole numbers")
    if not levels or any(level < 0 for level in levels):
        raise argparse.ArgumentTypeError(f"'{text}' must list levels of 0 or more")
    return levels


def positive(text):
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a whole number")
    if value < 1:
        raise argparse.ArgumentTypeError(f"'{text}' must be at least 1")
    return value


def cache_value(build, name):
    cache = build / "CMakeCache.txt"
    if not cache.is_file():
        return None
    for line in cache.read_text(encoding="utf-8", errors="replace").splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return None


def build_bot(build, jobs):
    """Configures the folder when it is new, then builds the bot; returns the program's path."""
    if not (build / "CMakeCache.txt").is_file():
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DRINGWARDEN_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    elif (cache_value(build, "RINGWARDEN_BENCH") or "ON").upper() in ("OFF", "0", "FALSE", "NO"):
        raise SystemExit(f"balance: {build} is configured without the benchmarks; reconfigure it with "
                         f"-DRINGWARDEN_BENCH=ON or pass another --build-dir")
    subprocess.run(["cmake", "--build", str(build), "--target", TARGET, "-j", str(jobs)], check=True,
                   stdout=subprocess.DEVNULL)
    return build / "bench" / TARGET


def run_bot(program, levels, seeds):
    with tempfile.TemporaryDirectory(prefix="rw-balance-") as folder:
        out = Path(folder) / "results.json"
        env = dict(os.environ,
                   RINGWARDEN_BALANCE_LEVELS=",".join(str(level) for level in levels),
                   RINGWARDEN_BALANCE_SEEDS=str(seeds),
                   RINGWARDEN_BALANCE_OUT=str(out),
                   SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        # The bot's own console report repeats the table among benchmark lines: only the results
        # file is read.
        result = subprocess.run([str(program)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)
        if result.returncode != 0 or not out.is_file():
            raise SystemExit(f"balance: {program} failed (status {result.returncode})\n{result.stderr[-2000:]}")
        return json.loads(out.read_text(encoding="utf-8"))


def main(argv):
    parser = ArgumentParser(description="Play whole battles of world 1 with the balance bot and print how far "
                                        "each permanent level of the attack and health lines gets.")
    parser.add_argument("--levels", type=level_list, default=[0, 5, 10, 20],
                        help="permanent levels of the attack and health lines, one table row each "
                             "(default 0,5,10,20)")
    parser.add_argument("--seeds", type=positive, default=8, help="battles per row, seeds 1..N (default 8)")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build",
                        help="CMake build folder to build and run the bot in (default build/)")
    parser.add_argument("--jobs", type=positive, default=os.cpu_count() or 2,
                        help="parallel compile jobs when building (default: one per processor)")
    parser.add_argument("--no-build", action="store_true", help="run the bot already built, without building")
    parser.add_argument("--json", action="store_true", help="print every battle as JSON instead of the table")
    args = parser.parse_args(argv)

    build = args.build_dir.resolve()
    program = build / "bench" / TARGET
    try:
        if not args.no_build:
            program = build_bot(build, args.jobs)
        elif not program.is_file():
            print(f"balance: no {TARGET} in {build / 'bench'}; build it or drop --no-build", file=sys.stderr)
            return 1
    except subprocess.CalledProcessError as error:
        print(f"balance: building {TARGET} failed ({' '.join(error.cmd)})", file=sys.stderr)
        return 1
    except FileNotFoundError as error:
        print(f"balance: cannot run {error.filename}: is it installed?", file=sys.stderr)
        return 1

    results = run_bot(program, args.levels, args.seeds)
    if args.json:
        print(json.dumps(results["rows"], indent=2))
    else:
        print(results["table"], end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
