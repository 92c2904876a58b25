#!/usr/bin/env python3
"""Runs the balance bots of bench/ and reports what they found.

The single-battle table (bench/BalanceBot.cpp): whole battles of world 1 played headless by a bot
that spends its coins on the cheapest of the attack, attack-speed, health and regeneration lines,
one row per permanent level of the attack and health lines.

The career (--career, bench/CareerBot.cpp): whole careers from an empty store through the six
worlds, played by the career bot's stated policy, one career per seed (the seeds run side by side,
one process each). It writes docs/balance/career.md (a table per advertisement probability, the
pacing targets and how each run meets them) and docs/balance/career.png (the best wave against
hours of battle, worlds marked, and the currencies held over time); with --json it prints one JSON
summary instead and writes nothing. The plot needs matplotlib (python3-matplotlib).

The bot is built first when the build folder lacks it or its sources are newer (a release build
with the benchmarks on, as ./test.sh and ./run.sh make in build/).

    python3 tools/balance.py                         # levels 0, 5, 10, 20; 8 seeds each
    python3 tools/balance.py --levels 0,20 --seeds 4
    python3 tools/balance.py --json                  # every battle, as JSON
    python3 tools/balance.py --career                # 5 careers, 0 % and 100 % ads, to docs/balance/
    python3 tools/balance.py --career --seeds 5 --hours 20 --ads 1 --json
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE_BOT = "BalanceBot"
CAREER_BOT = "CareerBot"
DEFAULT_SEEDS = {TABLE_BOT: 8, CAREER_BOT: 5}
DEFAULT_LEVELS = [0, 5, 10, 20]
DEFAULT_HOURS = 150
DEFAULT_ADS = [0.0, 1.0]
WORLDS = 6
WAVES_PER_WORLD = 60
OPEN_WAVE = 50  # a world opens when the one before reaches this best wave

# The pacing a new player should feel, in hours of battle at speed 1.
TARGETS = {
    "firstBattleWave": (8, 15),
    "worldTwoOpenHours": (2, 4),
    "clearedHours": (60, 100),
    "longestStallHours": (None, 3),
}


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


def probability_list(text):
    try:
        values = [float(item) for item in text.split(",") if item.strip()]
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not a comma-separated list of probabilities")
    if not values or any(not (0 <= value <= 1) for value in values):
        raise argparse.ArgumentTypeError(f"'{text}' must list probabilities from 0 to 1")
    return values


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


def bot_environment(target, args, out, seed=None, ads=None):
    """The bot's options, which it reads from the environment. A career run names its one seed."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if target == CAREER_BOT:
        env.update(RINGWARDEN_CAREER_SEEDS=f"{seed}," if seed is not None else str(args.seeds),
                   RINGWARDEN_CAREER_HOURS=str(args.hours), RINGWARDEN_CAREER_OUT=str(out),
                   RINGWARDEN_CAREER_ADS=f"{ads if ads is not None else args.ads[0]:g}")
    else:
        env.update(RINGWARDEN_BALANCE_LEVELS=",".join(str(level) for level in args.levels),
                   RINGWARDEN_BALANCE_SEEDS=str(args.seeds), RINGWARDEN_BALANCE_OUT=str(out))
    return env


def run_bot(program, env):
    with tempfile.TemporaryDirectory(prefix="rw-balance-") as folder:
        out = Path(folder) / "results.json"
        env = dict(env)
        for name in ("RINGWARDEN_CAREER_OUT", "RINGWARDEN_BALANCE_OUT"):
            if name in env:
                env[name] = str(out)
        # The bot's own console report repeats the table among benchmark lines: only the results
        # file is read.
        result = subprocess.run([str(program)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)
        if result.returncode != 0 or not out.is_file():
            raise SystemExit(f"balance: {program} failed (status {result.returncode})\n{result.stderr[-2000:]}")
        return json.loads(out.read_text(encoding="utf-8"))


def run_careers(program, args):
    """Every (advertisement probability, seed) career in a process of its own, side by side; one
    results object per probability, its seeds in order."""
    started = time.monotonic()
    jobs = [(ads, seed) for ads in args.ads for seed in range(1, args.seeds + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(args.parallel, len(jobs)))) as pool:
        done = list(pool.map(lambda job: run_bot(program, bot_environment(CAREER_BOT, args, "", job[1], job[0])),
                             jobs))
    runs = []
    for ads in args.ads:
        parts = [result for (a, _), result in zip(jobs, done) if a == ads]
        results = dict(parts[0])
        results["seeds"] = [career for part in parts for career in part.get("seeds", [])]
        results["elapsedSeconds"] = time.monotonic() - started
        runs.append((ads, results))
    return runs


# ---- the career's figures -------------------------------------------------------------------------

def spread(values):
    """Mean, standard deviation, least and most of the values that exist; None when none does."""
    present = [v for v in values if v is not None]
    if not present:
        return None
    return {"mean": statistics.fmean(present), "sd": statistics.pstdev(present) if len(present) > 1 else 0.0,
            "min": min(present), "max": max(present), "count": len(present)}


def progress_curve(career):
    """(hours, waves into the career) after each battle: (newest world - 1) x 60 + its best wave."""
    best = {}
    points = []
    for sample in career.get("samples", []):
        waves = sample.get("bestWaves")
        if isinstance(waves, list):
            for index, wave in enumerate(waves):
                best[index + 1] = max(best.get(index + 1, 0), wave or 0)
        world = int(sample.get("world", 1))
        best[world] = max(best.get(world, 0), int(sample.get("bestWave", 0)))
        newest = max(w for w, b in best.items() if b > 0 or w == world)
        points.append((float(sample["hours"]), (newest - 1) * WAVES_PER_WORLD + best.get(newest, 0)))
    return points


def currency_peaks(career):
    """The most of each currency held while each world was the newest open one."""
    peaks = {}
    for sample in career.get("samples", []):
        stage = peaks.setdefault(str(sample.get("world", 1)), {})
        for name in ("gold", "gems", "crystals"):
            if sample.get(name) is not None:
                stage[name] = max(stage.get(name, 0), sample[name])
    return peaks


def currency_balance(career):
    """Each currency's earnings and spending over the whole career, and the share left unspent."""
    flows = career.get("currencies") or {}
    totals = {}
    for name in ("gold", "gems", "crystals"):
        earned = sum((flows.get("earned", {}).get(name) or {}).values())
        spent = sum((flows.get("spent", {}).get(name) or {}).values())
        if earned or spent:
            totals[name] = {"earned": earned, "spent": spent,
                            "unspentShare": (earned - spent) / earned if earned > 0 else None,
                            "earnedBy": flows.get("earned", {}).get(name) or {},
                            "spentOn": flows.get("spent", {}).get(name) or {}}
    return totals


def within(value, band):
    low, high = band
    return value is not None and (low is None or value >= low) and (high is None or value <= high)


def check_targets(summary):
    """Each pacing target: met by every seed or not, with the seeds that miss it."""
    seeds = summary["seedList"]
    checks = []

    def per_seed(name, values, band, text):
        misses = [seed for seed, value in zip(seeds, values) if not within(value, band)]
        checks.append({"target": name, "text": text, "met": not misses, "missedBySeeds": misses})

    per_seed("firstBattleWave", summary["firstBattleWave"], TARGETS["firstBattleWave"],
             "the first battle ends between waves 8 and 15 of world 1")
    per_seed("worldTwoOpen", summary["worldOpenHours"]["2"], TARGETS["worldTwoOpenHours"],
             "world 2 opens after 2 to 4 hours of battle")
    slower = []
    for index, seed in enumerate(seeds):
        gaps = world_gaps(summary, index)
        if any(b is not None and a is not None and b < a for a, b in zip(gaps, gaps[1:])):
            slower.append(seed)
    checks.append({"target": "laterWorldsSlower", "text": "each later world takes no less battle time to open "
                   "than the one before", "met": not slower, "missedBySeeds": slower})
    per_seed("cleared", summary["clearedHours"], TARGETS["clearedHours"],
             "all six worlds are cleared in 60 to 100 hours of battle")
    per_seed("longestStall", summary["longestStallHours"], TARGETS["longestStallHours"],
             "no stretch without a new best wave is longer than 3 hours")
    walls = [seed for seed, wall in zip(seeds, summary["walls"]) if wall]
    checks.append({"target": "noWall", "text": "no career meets a wall", "met": not walls, "missedBySeeds": walls})
    return checks


def world_gaps(summary, index):
    """Battle hours each world took to open after the one before (world 2 from the start)."""
    opens = [0.0] + [summary["worldOpenHours"][str(w)][index] for w in range(2, WORLDS + 1)]
    gaps = []
    for a, b in zip(opens, opens[1:]):
        gaps.append(None if a is None or b is None else b - a)
    return gaps


def summarise(results, ads=None):
    """The one JSON object a designer reads: per-seed lists, their spreads and the targets. The run's
    advertisement probability is the bot's own echo of it, else the one it was given."""
    careers = results.get("seeds", [])
    summary = {
        "seeds": len(careers),
        "seedList": [c.get("seed") for c in careers],
        "adProbability": results.get("adProbability", ads),
        "sessionsPerDay": results.get("sessionsPerDay"),
        "policy": results.get("policy", {}),
        "firstBattleWave": [c.get("firstBattleWave") for c in careers],
        "worldOpenHours": {str(w): [(c.get("worldOpenHours") or {}).get(str(w)) for c in careers]
                           for w in range(2, WORLDS + 1)},
        "clearedHours": [c.get("clearedHours") for c in careers],
        "longestStallHours": [c.get("longestStallHours") for c in careers],
        "battleHours": [c.get("battleHours") for c in careers],
        "wallSeconds": [c.get("wallSeconds") for c in careers],
        "runSeconds": [c.get("runSeconds") for c in careers],
        "realDays": [c.get("realDays") for c in careers],
        "walls": [c.get("wall") for c in careers],
        "stops": [c.get("stop") for c in careers],
        "currencyPeaks": [currency_peaks(c) for c in careers],
        "currencies": [currency_balance(c) for c in careers],
    }
    # Simulated battle time against the program's own run time (how fast the tool is), and
    # against the player's wall time at the speed played (how much the speed-ups save a player).
    summary["speedRatio"] = [
        (h * 3600 / s) if h and s else None for h, s in zip(summary["battleHours"], summary["runSeconds"])]
    summary["battleToPlayerTime"] = [
        (h * 3600 / s) if h and s else None for h, s in zip(summary["battleHours"], summary["wallSeconds"])]
    summary["elapsedSeconds"] = results.get("elapsedSeconds")
    summary["spread"] = {
        "firstBattleWave": spread(summary["firstBattleWave"]),
        "worldOpenHours": {w: spread(v) for w, v in summary["worldOpenHours"].items()},
        "clearedHours": spread(summary["clearedHours"]),
        "longestStallHours": spread(summary["longestStallHours"]),
        "wallSeconds": spread(summary["wallSeconds"]),
        "realDays": spread(summary["realDays"]),
        "runSeconds": spread(summary["runSeconds"]),
        "speedRatio": spread(summary["speedRatio"]),
        "battleToPlayerTime": spread(summary["battleToPlayerTime"]),
    }
    summary["targets"] = check_targets(summary)
    return summary


# ---- the career's table and plot ------------------------------------------------------------------

def number(value, digits=1):
    if value is None:
        return "never"
    if isinstance(value, float):
        return f"{value:.{digits}f}"
    return str(value)


def spread_text(stats, digits=1):
    if not stats:
        return "never"
    return (f"{stats['mean']:.{digits}f} ± {stats['sd']:.{digits}f} ({stats['min']:.{digits}f}-"
            f"{stats['max']:.{digits}f}{'' if stats['count'] == SPREAD_SEEDS[0] else ', %d seeds' % stats['count']})")


SPREAD_SEEDS = [0]  # the run's seed count, so a spread over fewer seeds says so


def career_table(summary, hours):
    SPREAD_SEEDS[0] = summary["seeds"]
    ads = summary["adProbability"]
    lines = [f"### Advertisements watched with probability {ads:g}" if ads is not None else "### Careers", ""]
    lines.append(f"{summary['seeds']} seeds, at most {hours} hours of battle each; hours are battle time at speed 1.")
    if summary.get("sessionsPerDay"):
        lines.append(f"Real days assume {summary['sessionsPerDay']:g} sessions a day.")
    lines.append("")
    head = ["seed", "first battle wave"] + [f"world {w} opens (h)" for w in range(2, WORLDS + 1)] + [
        "cleared (h)", "longest stall (h)", "battle h", "player h", "real days", "run s", "battle/run", "end"]
    lines.append("| " + " | ".join(head) + " |")
    lines.append("|" + "---|" * len(head))
    hours_of = lambda seconds: None if seconds is None else seconds / 3600  # noqa: E731
    for i, seed in enumerate(summary["seedList"]):
        wall = summary["walls"][i]
        end_text = (f"wall in world {wall.get('world')} at wave {wall.get('wave')}: {wall.get('reason')}" if wall
                    else summary["stops"][i] or "-")
        row = [str(seed), number(summary["firstBattleWave"][i], 0)]
        row += [number(summary["worldOpenHours"][str(w)][i]) for w in range(2, WORLDS + 1)]
        row += [number(summary["clearedHours"][i]), number(summary["longestStallHours"][i], 2),
                number(summary["battleHours"][i]), number(hours_of(summary["wallSeconds"][i])),
                number(summary["realDays"][i]), number(summary["runSeconds"][i], 0),
                number(summary["speedRatio"][i], 0), end_text]
        lines.append("| " + " | ".join(row) + " |")
    s = summary["spread"]
    player = spread([hours_of(v) for v in summary["wallSeconds"]])
    row = ["mean ± sd (range)", spread_text(s["firstBattleWave"])]
    row += [spread_text(s["worldOpenHours"][str(w)]) for w in range(2, WORLDS + 1)]
    row += [spread_text(s["clearedHours"]), spread_text(s["longestStallHours"], 2), "", spread_text(player),
            spread_text(s["realDays"]), spread_text(s["runSeconds"], 0), spread_text(s["speedRatio"], 0), ""]
    lines.append("| " + " | ".join(row) + " |")
    lines += ["", "Targets:", ""]
    for check in summary["targets"]:
        mark = "met" if check["met"] else "MISSED by seeds " + ", ".join(str(s) for s in check["missedBySeeds"])
        lines.append(f"- {check['text']}: {mark}")
    lines += ["", "Each currency over the whole career (mean over the seeds): earned, spent, and where.", ""]
    lines.append("| currency | earned | spent | left unspent | earned by | spent on |")
    lines.append("|---|---|---|---|---|---|")
    for name in ("gold", "gems", "crystals"):
        flows = [c.get(name) for c in summary["currencies"] if c.get(name)]
        if not flows:
            continue
        mean = lambda key: statistics.fmean(f[key] for f in flows)  # noqa: E731
        share = spread([f["unspentShare"] for f in flows])
        parts = {}
        for key in ("earnedBy", "spentOn"):
            sums = {}
            for f in flows:
                for source, amount in f[key].items():
                    sums[source] = sums.get(source, 0) + amount / len(flows)
            parts[key] = ", ".join(f"{k} {v:.0f}" for k, v in sorted(sums.items(), key=lambda kv: -kv[1]))
        share_text = "-" if not share else f"{share['mean'] * 100:.0f} %"
        lines.append(f"| {name} | {mean('earned'):.0f} | {mean('spent'):.0f} | {share_text} | "
                     f"{parts['earnedBy']} | {parts['spentOn']} |")
    lines += ["", "The most of each currency held while each world was the newest one open (mean over the seeds):", ""]
    lines.append("| world | gold | gems | crystals |")
    lines.append("|---|---|---|---|")
    for w in range(1, WORLDS + 1):
        cells = []
        for name in ("gold", "gems", "crystals"):
            values = [p.get(str(w), {}).get(name) for p in summary["currencyPeaks"]]
            stats = spread(values)
            cells.append("-" if not stats else f"{stats['mean']:.0f}")
        if any(cell != "-" for cell in cells):
            lines.append(f"| {w} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


# Debian's python3-matplotlib lives beside the system Python; a python3 of the same version built
# elsewhere (a pyenv, say) can use it from there.
DEBIAN_PACKAGES = Path("/usr/lib/python3/dist-packages")


def system_python_version():
    try:
        out = subprocess.run(["/usr/bin/python3", "-c", "import sys; print(sys.version_info[:2])"],
                             capture_output=True, text=True, timeout=30).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    return out


def load_pyplot():
    try:
        import matplotlib
    except ImportError:
        matplotlib = None
        if ((DEBIAN_PACKAGES / "matplotlib").is_dir() and str(DEBIAN_PACKAGES) not in sys.path
                and system_python_version() == str(sys.version_info[:2])):
            sys.path.append(str(DEBIAN_PACKAGES))
            try:
                import matplotlib
            except ImportError:
                matplotlib = None
    if matplotlib is None:
        raise SystemExit("balance: the career plot needs matplotlib: install python3-matplotlib "
                         "(scripts/install-deps.sh does)")
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot
    return pyplot


def plot_careers(runs, path):
    """Two panels: waves into the career against hours of battle (worlds marked), currencies held."""
    pyplot = load_pyplot()
    figure, (top, bottom) = pyplot.subplots(2, 1, figsize=(11, 9), sharex=True,
                                            gridspec_kw={"height_ratios": [3, 2]})
    styles = ["-", "--", ":", "-."]
    colours = pyplot.rcParams["axes.prop_cycle"].by_key()["color"]
    for r, (ads, results) in enumerate(runs):
        for i, career in enumerate(results.get("seeds", [])):
            points = progress_curve(career)
            if not points:
                continue
            label = f"seed {career.get('seed')}, ads {ads:g}"
            colour = colours[i % len(colours)]
            top.step([p[0] for p in points], [p[1] for p in points], where="post", color=colour,
                     linestyle=styles[r % len(styles)], linewidth=1.2, label=label)
            for w, hours in (career.get("worldOpenHours") or {}).items():
                if hours is not None:
                    top.plot([hours], [(int(w) - 1) * WAVES_PER_WORLD], marker="o", color=colour, markersize=4)
            samples = career.get("samples", [])
            for name, c in (("gold", "#c9a100"), ("gems", "#2a9d8f"), ("crystals", "#7b2cbf")):
                values = [(s["hours"], s.get(name)) for s in samples if s.get(name) is not None]
                if values:
                    bottom.plot([v[0] for v in values], [max(v[1], 0.5) for v in values], color=c,
                                linestyle=styles[r % len(styles)], linewidth=0.8, alpha=0.6,
                                label=f"{name}" if i == 0 and r == 0 else None)
    for w in range(1, WORLDS + 1):
        top.axhline((w - 1) * WAVES_PER_WORLD, color="#888888", linewidth=0.5)
    top.axvspan(TARGETS["worldTwoOpenHours"][0], TARGETS["worldTwoOpenHours"][1], color="#2a9d8f", alpha=0.08,
                label="world 2 opens (target)")
    top.axvspan(TARGETS["clearedHours"][0], TARGETS["clearedHours"][1], color="#e76f51", alpha=0.08,
                label="all cleared (target)")
    top.set_yticks([(w - 1) * WAVES_PER_WORLD for w in range(1, WORLDS + 2)])
    top.set_yticklabels([f"world {w}" for w in range(1, WORLDS + 1)] + ["all cleared"])
    top.set_ylabel("best wave of the newest world open (60 a world)")
    top.set_title("Careers from an empty store: best wave against hours of battle (dots: a world opens)")
    top.grid(axis="x", alpha=0.3)
    top.legend(fontsize=7, ncol=2, loc="lower right")
    bottom.set_yscale("log")
    bottom.set_ylabel("held (log)")
    bottom.set_xlabel("hours of battle at speed 1")
    bottom.set_title("Currencies held after each battle")
    bottom.grid(alpha=0.3)
    bottom.legend(fontsize=8, loc="upper left")
    figure.tight_layout()
    path.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(path, dpi=90)
    pyplot.close(figure)


def write_career_docs(runs, summaries, args, out_dir):
    out_dir.mkdir(parents=True, exist_ok=True)
    text = ["# Career balance", "",
            "Written by `python3 tools/balance.py --career` "
            f"(`--seeds {args.seeds} --hours {args.hours} --ads {','.join(f'{a:g}' for a in args.ads)}`).", ""]
    policy = summaries[0].get("policy") if summaries else None
    if policy:
        text += ["The bot's policy:", "", "```", json.dumps(policy, indent=2), "```", ""]
    text.append("![careers](career.png)")
    text.append("")
    for summary in summaries:
        text.append(career_table(summary, args.hours))
    (out_dir / "career.md").write_text("\n".join(text), encoding="utf-8")
    plot_careers(runs, out_dir / "career.png")


# ---- the command line -----------------------------------------------------------------------------

def parse_arguments(argv):
    parser = ArgumentParser(description="Run the balance bots: whole battles of world 1 at fixed permanent "
                                        "levels of the attack and health lines, or (--career) whole careers "
                                        "from an empty store through the six worlds.")
    parser.add_argument("--career", action="store_true",
                        help="play whole careers and write docs/balance/career.md and career.png, instead of "
                             "the table of single battles")
    parser.add_argument("--levels", type=level_list, default=None,
                        help="permanent levels of the attack and health lines, one table row each "
                             "(default 0,5,10,20; not with --career)")
    parser.add_argument("--seeds", type=positive, default=None,
                        help="battles per row, seeds 1..N (default 8), or careers with --career (default 5)")
    parser.add_argument("--hours", type=positive, default=None,
                        help=f"with --career: stop a career after this many hours of battle (default {DEFAULT_HOURS})")
    parser.add_argument("--ads", type=probability_list, default=None,
                        help="with --career: the probability of watching an offered advertisement, one run each "
                             "(default 0,1; one value with --json)")
    parser.add_argument("--out-dir", type=Path, default=ROOT / "docs" / "balance",
                        help="with --career: where the table and the plot go (default docs/balance/)")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build",
                        help="CMake build folder to build and run the bot in (default build/)")
    parser.add_argument("--jobs", type=positive, default=os.cpu_count() or 2,
                        help="parallel compile jobs when building (default: one per processor)")
    parser.add_argument("--parallel", type=positive, default=max(1, (os.cpu_count() or 2) // 2),
                        help="with --career: careers run side by side (default: half the processors)")
    parser.add_argument("--no-build", action="store_true", help="run the bot already built, without building")
    parser.add_argument("--json", action="store_true",
                        help="print every battle as JSON instead of the table, or with --career one JSON summary")
    args = parser.parse_args(argv)
    if args.career and args.levels is not None:
        parser.error("--levels sets the rows of the single-battle table; a career starts from level 0")
    if not args.career:
        for name in ("hours", "ads"):
            if getattr(args, name) is not None:
                parser.error(f"--{name} only applies to --career")
    target = CAREER_BOT if args.career else TABLE_BOT
    if args.levels is None:
        args.levels = DEFAULT_LEVELS
    if args.seeds is None:
        args.seeds = DEFAULT_SEEDS[target]
    if args.hours is None:
        args.hours = DEFAULT_HOURS
    if args.ads is None:
        args.ads = [DEFAULT_ADS[0]] if args.json else list(DEFAULT_ADS)
    if args.career and args.json and len(args.ads) != 1:
        parser.error("--json summarises one run: give --ads one probability")
    return args, target


def main(argv):
    args, target = parse_arguments(argv)
    if args.career and not args.json:
        load_pyplot()  # before a long run, not after it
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

    if not args.career:
        results = run_bot(program, bot_environment(target, args, ""))
        print(json.dumps(results["rows"], indent=2) if args.json else results["table"], end="\n" if args.json else "")
        return 0

    runs = run_careers(program, args)
    summaries = [summarise(results, ads) for ads, results in runs]
    if args.json:
        print(json.dumps(summaries[0], indent=2))
        return 0
    write_career_docs(runs, summaries, args, args.out_dir.resolve())
    for summary in summaries:
        print(career_table(summary, args.hours))
    print(f"balance: wrote {args.out_dir / 'career.md'} and {args.out_dir / 'career.png'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
