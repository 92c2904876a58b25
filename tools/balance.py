#!/usr/bin/env python3
"""Runs the balance bots of bench/ and prints their tables.

The single-battle table (bench/BalanceBot.cpp): whole battles of world 1 played headless by a bot
that spends its coins on the cheapest of the attack, attack-speed, health and regeneration lines,
one row per permanent level of the attack and health lines.

The career table (--career, bench/ProgressionBot.cpp): from an empty store, battle after battle of
world 1 with the same bot, each battle's gold claimed as it is and spent in the Factory (tiers when
affordable, then the cheapest useful permanent level), until world 2 opens (best wave 50) or the
cap of battle hours runs out; one row per best wave 10, 20, 30, 40 and 50 with the battle hours
(at speed 1), battles, gold and levels it took.

The bot is built first when the build folder lacks it or its sources are newer (a release build
with the benchmarks on, as ./test.sh and ./run.sh make in build/).

    python3 tools/balance.py                         # levels 0, 5, 10, 20; 8 seeds each
    python3 tools/balance.py --levels 0,20 --seeds 4
    python3 tools/balance.py --json                  # every battle, as JSON
    python3 tools/balance.py --career                # 3 careers, 200 battle hours at most
    python3 tools/balance.py --career --seeds 5 --hours 20 --json
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE_BOT = "BalanceBot"
CAREER_BOT = "ProgressionBot"
DEFAULT_SEEDS = {TABLE_BOT: 8, CAREER_BOT: 3}
DEFAULT_LEVELS = [0, 5, 10, 20]
DEFAULT_HOURS = 200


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


def build_bot(build, jobs, target):
    """Configures the folder when it is new, then builds the bot; returns the program's path."""
    if not (build / "CMakeCache.txt").is_file():
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DRINGWARDEN_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    elif (cache_value(build, "RINGWARDEN_BENCH") or "ON").upper() in ("OFF", "0", "FALSE", "NO"):
        raise SystemExit(f"balance: {build} is configured without the benchmarks; reconfigure it with "
                         f"-DRINGWARDEN_BENCH=ON or pass another --build-dir")
    subprocess.run(["cmake", "--build", str(build), "--target", target, "-j", str(jobs)], check=True,
                   stdout=subprocess.DEVNULL)
    return build / "bench" / target


def bot_environment(target, args, out):
    """The bot's options, which it reads from the environment."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if target == CAREER_BOT:
        env.update(RINGWARDEN_CAREER_SEEDS=str(args.seeds), RINGWARDEN_CAREER_HOURS=str(args.hours),
                   RINGWARDEN_CAREER_OUT=str(out))
    else:
        env.update(RINGWARDEN_BALANCE_LEVELS=",".join(str(level) for level in args.levels),
                   RINGWARDEN_BALANCE_SEEDS=str(args.seeds), RINGWARDEN_BALANCE_OUT=str(out))
    return env


def run_bot(program, target, args):
    with tempfile.TemporaryDirectory(prefix="rw-balance-") as folder:
        out = Path(folder) / "results.json"
        # The bot's own console report repeats the table among benchmark lines: only the results
        # file is read.
        result = subprocess.run([str(program)], env=bot_environment(target, args, out), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        if result.returncode != 0 or not out.is_file():
            raise SystemExit(f"balance: {program} failed (status {result.returncode})\n{result.stderr[-2000:]}")
        return json.loads(out.read_text(encoding="utf-8"))


def parse_arguments(argv):
    parser = ArgumentParser(description="Play world 1 with the balance bots: whole battles at fixed permanent "
                                        "levels of the attack and health lines, or (--career) a whole career "
                                        "from an empty store until world 2 opens.")
    parser.add_argument("--career", action="store_true",
                        help="play careers from an empty store until world 2 opens, instead of the table of "
                             "single battles")
    parser.add_argument("--levels", type=level_list, default=None,
                        help="permanent levels of the attack and health lines, one table row each "
                             "(default 0,5,10,20; not with --career)")
    parser.add_argument("--seeds", type=positive, default=None,
                        help="battles per row, seeds 1..N (default 8), or careers with --career (default 3)")
    parser.add_argument("--hours", type=positive, default=None,
                        help=f"with --career: stop a career after this many hours of battle (default {DEFAULT_HOURS})")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build",
                        help="CMake build folder to build and run the bot in (default build/)")
    parser.add_argument("--jobs", type=positive, default=os.cpu_count() or 2,
                        help="parallel compile jobs when building (default: one per processor)")
    parser.add_argument("--no-build", action="store_true", help="run the bot already built, without building")
    parser.add_argument("--json", action="store_true",
                        help="print every battle (or every career) as JSON instead of the table")
    args = parser.parse_args(argv)
    if args.career and args.levels is not None:
        parser.error("--levels sets the rows of the single-battle table; a career starts from level 0")
    if not args.career and args.hours is not None:
        parser.error("--hours only applies to --career")
    target = CAREER_BOT if args.career else TABLE_BOT
    if args.levels is None:
        args.levels = DEFAULT_LEVELS
    if args.seeds is None:
        args.seeds = DEFAULT_SEEDS[target]
    if args.hours is None:
        args.hours = DEFAULT_HOURS
    return args, target


def main(argv):
    args, target = parse_arguments(argv)
    build = args.build_dir.resolve()
    program = build / "bench" / target
    try:
        if not args.no_build:
            program = build_bot(build, args.jobs, target)
        elif not program.is_file():
            print(f"balance: no {target} in {build / 'bench'}; build it or drop --no-build", file=sys.stderr)
            return 1
    except subprocess.CalledProcessError as error:
        print(f"balance: building {target} failed ({' '.join(error.cmd)})", file=sys.stderr)
        return 1
    except FileNotFoundError as error:
        print(f"balance: cannot run {error.filename}: is it installed?", file=sys.stderr)
        return 1

    results = run_bot(program, target, args)
    if args.json:
        print(json.dumps(results["careers" if args.career else "rows"], indent=2))
    else:
        print(results["table"], end="")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
