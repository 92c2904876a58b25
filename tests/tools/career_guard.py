#!/usr/bin/env python3
"""The pacing guard: the first hours of one career, played by the career bot, must stay in the band
the data was tuned to. A data change that makes the start too hard or too easy fails here; the whole
six-world run stays a tool (tools/balance.py --career).

    career_guard.py --bot build/bench/CareerBot [--hours 4.5] [--seed 1]
"""

import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import balance  # noqa: E402

# The band, for seed 1 without advertisements. The first battle and world 2's opening are the
# pacing's own targets; the best wave after the first hour catches a start that drifts within them.
# Waves into the career are counted as balance.progress_curve counts them: (newest world - 1) x 60
# + its best wave.
FIRST_BATTLE_WAVES = balance.TARGETS["firstBattleWave"]
WORLD_TWO_HOURS = balance.TARGETS["worldTwoOpenHours"]
PROGRESS_BAND = [(1.0, 25, 48)]  # (battle hours, least and most waves into the career)
DEFAULT_HOURS = 4.5


def progress_at(points, hours):
    """Waves into the career after the last battle that ended by the given battle hours."""
    reached = [waves for at, waves in points if at <= hours]
    return reached[-1] if reached else 0


def check(career, hours):
    """The faults found in one career's first hours (an empty list when it stays in its band)."""
    faults = []
    first = career.get("firstBattleWave")
    if not balance.within(first, FIRST_BATTLE_WAVES):
        faults.append(f"the first battle ended at wave {first}, outside waves "
                      f"{FIRST_BATTLE_WAVES[0]}-{FIRST_BATTLE_WAVES[1]} of world 1")
    if career.get("wall"):
        wall = career["wall"]
        faults.append(f"the career met a wall in world {wall.get('world')} at wave {wall.get('wave')}: "
                      f"{wall.get('reason')}")
    points = balance.progress_curve(career)
    if not points:
        return faults + ["the career played no battle"]
    if any(b[0] < a[0] or b[1] < a[1] for a, b in zip(points, points[1:])):
        faults.append("battle hours or the best wave went backwards between two battles")
    opened = (career.get("worldOpenHours") or {}).get("2")
    if hours >= WORLD_TWO_HOURS[1] and not balance.within(opened, WORLD_TWO_HOURS):
        when = f"more than {hours:g}" if opened is None else f"{opened:.2f}"
        faults.append(f"world 2 opened after {when} hours of battle, outside {WORLD_TWO_HOURS[0]}-{WORLD_TWO_HOURS[1]}")
    for at, low, high in PROGRESS_BAND:
        if at > hours:
            continue
        waves = progress_at(points, at)
        if not low <= waves <= high:
            faults.append(f"after {at:g} hours of battle the career is {waves} waves in, outside {low}-{high}")
    return faults


def main(argv):
    parser = balance.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bot", type=Path, required=True, help="the career bot program")
    parser.add_argument("--hours", type=float, default=DEFAULT_HOURS)
    parser.add_argument("--seed", type=balance.positive, default=1)
    args = parser.parse_args(argv)
    if not args.bot.is_file():
        print(f"career_guard: no career bot at {args.bot}", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="rw-guard-") as folder:
        out = Path(folder) / "career.json"
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", RINGWARDEN_CAREER_SEEDS=f"{args.seed},",
                   RINGWARDEN_CAREER_HOURS=f"{args.hours:g}", RINGWARDEN_CAREER_ADS="0", RINGWARDEN_CAREER_OUT=str(out))
        env.pop("RINGWARDEN_CAREER_LOG", None)
        result = subprocess.run([str(args.bot)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0 or not out.is_file():
            print(f"career_guard: {args.bot} failed (status {result.returncode})\n{result.stderr[-2000:]}",
                  file=sys.stderr)
            return 1
        results = json.loads(out.read_text(encoding="utf-8"))
    careers = [c for c in results.get("seeds", []) if c.get("seed") == args.seed]
    if not careers:
        print(f"career_guard: the bot reported no career for seed {args.seed}", file=sys.stderr)
        return 1
    faults = check(careers[0], args.hours)
    for fault in faults:
        print(f"career_guard: seed {args.seed}: {fault}", file=sys.stderr)
    if not faults:
        points = balance.progress_curve(careers[0])
        print(f"career_guard: seed {args.seed}: first battle wave {careers[0].get('firstBattleWave')}, "
              f"{points[-1][1]} waves in after {points[-1][0]:.2f} hours of battle: in its band")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
