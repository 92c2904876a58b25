#!/usr/bin/env python3
"""Generates the enemy side of the battle's configuration into assets/Configs/:

    Enemies.json      every enemy kind: nine archetypes per world, scaled per world
    EnemyCommon.json  growth of every enemy per wave
    Worlds.json       the spawn points and six worlds of 60 waves each
    EnemyInfo.json    the enemies each world introduces, at the wave that first brings them

Every tunable sits in the tables at the top. The plans come from seeded random draws, so running the
script again gives byte-identical files; --check tells whether the committed files are up to date.

    python3 tools/gen_worlds.py [--out DIR] [--check]
"""

import argparse
import json
import math
import random
import sys
from pathlib import Path

WORLDS = 6
WAVES_PER_WORLD = 60
BOSS_EVERY = 10  # waves 10, 20, ... (indices 9, 19, ...) end with a boss

# Growth per wave, shared by every kind (compound for attack and health).
ENEMY_COMMON = {"waveUpAtk": 0.04, "waveUpHP": 0.06, "waveCountForUpCoin": 5, "waveUpCoin": 1}

# Each world is harder than the last: its kinds start where the previous world's were some twenty
# waves in, and they pay more, so that permanent upgrades bought in one world carry the next.
# WORLD_HP_STEPS[i], WORLD_ATK_STEPS[i] and WORLD_GOLD_STEPS[i] are the steps in health, attack and
# kill gold from world i + 1 to world i + 2. Each world should take longer to open than the one
# before: a world's steps in toughness set how long it takes to play, but the kill gold compounds
# from world to world and made the later worlds quicker, so world 5 steps up far more in toughness
# and less in gold than world 4 (docs/balance/README.md). With world 4's waves smoothed, world 5
# steps up a little more (x5.8, x5.6 before) so that it still takes longer than world 4 for every
# seed; world 6's step is cut to match (x3.19, x3.3 before), which leaves world 6 as it was.
WORLD_HP_STEPS = [3.3, 3.3, 3.3, 5.8, 3.19]
WORLD_ATK_STEPS = [2.4, 2.4, 2.9, 2.9, 2.9]
WORLD_GOLD_STEPS = [1.8, 1.8, 2.4, 2.1, 2.3]
WORLD_SPEED = 1.03
WORLD_COIN = 1.5

WORLD_PREFIX = ["Moss", "Dune", "Frost", "Tide", "Ember", "Void"]
WORLD_START_DELAY = 3  # seconds before the first turn of a battle
# World 1's start pays for the three attack levels the tutorial has a new player buy.
START_COIN = [50, 80, 120, 180, 260, 380]

# World 1's archetypes at wave 0. atkRange is in value units (x 1.35 / 25 gives world units) and
# stays below the turret's starting range of 35, so every ranged enemy can be shot back.
# intro: the wave index that first brings it in world 1 (bosses: their first boss wave).
#
# The economy (tools/balance.py --career plays it): a kill pays `gold` with chance `goldRate`, the
# same at every wave, so a battle's gold grows with the kills it gets through, about 40 for a
# new player's ten waves and some 1,600 for fifty. That keeps the first permanent levels (20-30 gold
# each) one or two per battle, and world 2 a few hours of battle away (4-5 at speed 1).
# The common kinds pay most of it; the later kinds pay more per kill (3-6), so the long battles
# of the late waves keep up with the dearer levels there.
# Toughness: each kind adds a step the turret must grow for, and none a wall. The kinds' health
# is modest beside the crawler's (the Brute 2.5x, the Shieldbearer under 4x): the waves that
# bring one in and the unlucky draws heap them up, and a tougher one made such a wave a wall of
# several long battles. The bosses' base values are close to each other: the per-wave
# growth already makes a later boss stronger, so base values that climbed as well made the
# Colossus of wave 30 a wall of many hours and the Warlord of wave 40 a pushover after it.
# The Warlord of wave 10 is a new player's first wall: a turret with nothing bought falls to it,
# one with a level or two in each main line gets past.
ARCHETYPES = [
    dict(key="Crawler", atkType="MELEE", hp=20, atk=3, moveSpeed=14, atkSpeed=1.0, atkRange=0,
         coin=2, gold=1, goldRate=0.6, interval=1.0, scale=1.0, intro=0, weight=5,
         text="Scuttles straight at the turret and bites. Weak alone, dangerous in a swarm."),
    dict(key="Runner", atkType="MELEE", hp=12, atk=2, moveSpeed=24, atkSpeed=1.5, atkRange=0,
         coin=2, gold=1, goldRate=0.6, interval=0.8, scale=0.8, intro=3, weight=3,
         text="Fast and fragile. Reaches the walls before the others have left the edge."),
    dict(key="Spitter", atkType="RANGE", hp=16, atk=3, moveSpeed=12, atkSpeed=0.8, atkRange=28,
         coin=3, gold=1, goldRate=0.8, interval=1.6, scale=0.9, intro=6, weight=3,
         text="Stops short of the turret and spits acid from a distance."),
    dict(key="Brute", atkType="MELEE", hp=50, atk=6, moveSpeed=9, atkSpeed=0.7, atkRange=0,
         coin=6, gold=3, goldRate=0.8, interval=1.4, scale=1.3, intro=12, weight=2,
         text="Slow and thick-skinned. Every blow it lands hurts."),
    dict(key="Sniper", atkType="RANGE", hp=28, atk=6, moveSpeed=10, atkSpeed=0.6, atkRange=31,
         coin=5, gold=4, goldRate=0.8, interval=2.2, scale=1.0, intro=22, weight=2,
         text="Fires heavy shots from the very edge of the turret's reach."),
    dict(key="Shieldbearer", atkType="MELEE", hp=75, atk=6, moveSpeed=7, atkSpeed=0.8, atkRange=0,
         coin=8, gold=6, goldRate=1.0, interval=1.2, scale=1.4, intro=33, weight=1,
         text="Hides behind a slab of armour. Takes a long time to bring down."),
    dict(key="Warlord", atkType="MELEE", hp=320, atk=12, moveSpeed=7, atkSpeed=0.8, atkRange=0,
         coin=40, gold=40, goldRate=1.0, interval=1.5, scale=2.0, intro=9, boss=True,
         text="A boss. Leads the charge and smashes whatever stands in its way."),
    # Her bombardment made wave 20 of worlds 3-5 a gate that careers stalled on for 3-5 hours (a
    # dozen battles in a row ending there); an attack of 8 (12 before) narrows it, a cut in her
    # health instead did less (docs/balance/README.md).
    dict(key="HiveQueen", name="Hive Queen", atkType="RANGE", hp=450, atk=8, moveSpeed=6, atkSpeed=0.6,
         atkRange=30, coin=60, gold=80, goldRate=1.0, interval=2.0, scale=2.0, intro=19, boss=True,
         text="A boss. Bombards the turret from afar while her brood closes in."),
    dict(key="Colossus", atkType="MELEE", hp=550, atk=18, moveSpeed=5, atkSpeed=0.5, atkRange=0,
         coin=90, gold=100, goldRate=1.0, interval=2.5, scale=2.4, intro=29, boss=True,
         text="A boss. A walking fortress: only a fully upgraded turret stops it."),
]
BOSS_ORDER = ["Warlord", "HiveQueen", "Colossus"]  # boss waves cycle through these
# Of this many seeded draws of a wave's regulars, the one whose health and attack come closest to the
# mix its kinds' weights promise is kept (1: the first draw). A heap of Brutes, Snipers or
# Shieldbearers in one wave (up to 1.7 times its neighbours' health) made it a gate of its own:
# careers stalled for 3-6 hours with most battles falling at the same wave (world 4's 24 and 45,
# world 6's 45-49). Worlds 1-3 keep their first draws: they play as tuned, and smoothing world 3
# made it longer, not steadier (docs/balance/README.md).
WAVE_DRAWS = [1, 1, 1, 12, 12, 12]
# A kind fresh in a wave is this many times as common there as later: enough to be noticed, not so
# much that its first wave is a wall of it.
NEWCOMER_WEIGHT = 2

# Spawn points on a map of about 10 x 18 world units with the turret at the origin: just inside the
# top and bottom edges and the two sides. Bosses come from the middle of each edge.
ENEMY_GEN_POS = ([[x, 8.5] for x in (-4, -2, 0, 2, 4)] + [[x, -8.5] for x in (-4, -2, 0, 2, 4)]
                 + [[-4.5, y] for y in (-6, -3, 0, 3, 6)] + [[4.5, y] for y in (-6, -3, 0, 3, 6)])
BOSS_GEN_POS = [[0, 8.5], [0, -8.5], [-4.5, 0], [4.5, 0]]


def world_factor(steps, world):
    """How many times world 1's value a kind of this world has, given the steps between worlds."""
    factor = 1.0
    for step in steps[:world]:
        factor *= step
    return factor


def world_hp(world):
    return world_factor(WORLD_HP_STEPS, world)


def kind_id(world, archetype_index):
    return world * len(ARCHETYPES) + archetype_index


def display_name(world, archetype):
    return f"{WORLD_PREFIX[world]} {archetype.get('name', archetype['key'])}"


def sprite_path(world, archetype):
    return f"Sprites/Enemies/World{world + 1}/{archetype['key']}"


def intro_wave(world, archetype):
    """Later worlds bring in their regular kinds sooner: the player already knows the roster."""
    if archetype.get("boss"):
        return archetype["intro"]
    wave = round(archetype["intro"] * (1 - 0.1 * world))
    if (wave + 1) % BOSS_EVERY == 0:
        wave -= 1  # a new face should not share its first wave with a boss
    return max(0, wave)


def enemies():
    records = []
    for world in range(WORLDS):
        for index, a in enumerate(ARCHETYPES):
            records.append({
                "enemyName": display_name(world, a),
                "atkType": a["atkType"],
                "atk": round(a["atk"] * world_factor(WORLD_ATK_STEPS, world), 2),
                "hp": round(a["hp"] * world_hp(world), 1),
                "moveSpeed": round(a["moveSpeed"] * WORLD_SPEED ** world, 2),
                "atkSpeed": a["atkSpeed"],
                "atkRange": a["atkRange"],
                "baseKillCoin": max(1, round(a["coin"] * WORLD_COIN ** world)),
                "killGold": max(1, round(a["gold"] * world_factor(WORLD_GOLD_STEPS, world))),
                "killGoldRate": a["goldRate"],
                "templateName": f"Prefabs/Enemies/Enemy_{kind_id(world, index)}",
                "isBoss": bool(a.get("boss")),
                "attackInterval": a["interval"],
                "sprite": sprite_path(world, a),
                "bodyScale": a["scale"],
            })
    return {"enemyList": records}


def split(total, parts):
    """total spread over parts as evenly as whole numbers allow, larger shares first."""
    base, extra = divmod(total, parts)
    return [base + (1 if i < extra else 0) for i in range(parts)]


def wave_plan(world, wave):
    rng = random.Random(f"ringwarden-world{world}-wave{wave}")
    regular = [(i, a) for i, a in enumerate(ARCHETYPES) if not a.get("boss")]
    available = [(i, a) for i, a in regular if intro_wave(world, a) <= wave]
    newcomers = [i for i, a in available if intro_wave(world, a) == wave]
    boss_wave = (wave + 1) % BOSS_EVERY == 0

    count = round(4 + 0.55 * wave + 1.5 * world)
    if boss_wave:
        count = round(count * 0.6)  # the boss is the wave's real threat
    turns = min(2 + wave // 15, max(1, count // 3))
    shares = split(count, turns)

    # A kind fresh in this wave is a little more common, so the player gets a good look at it.
    weights = [a["weight"] * (NEWCOMER_WEIGHT if i in newcomers else 1) for i, a in available]

    def draw():
        plan = []
        for t, share in enumerate(shares):
            units = [i for i in newcomers if t == 0]  # every newcomer appears in the first turn
            while len(units) < share:
                units.append(rng.choices([i for i, _ in available], weights)[0])
            plan.append(units)
        return plan

    def lump(plan):
        """How far a draw's health and attack stray from what its kinds' weights lead one to expect."""
        total = sum(weights)
        units = [i for units in plan for i in units]
        score = 0.0
        for stat in ("hp", "atk"):
            expected = len(units) * sum(w * a[stat] for w, (_, a) in zip(weights, available)) / total
            score += abs(math.log(sum(ARCHETYPES[i][stat] for i in units) / expected))
        return score

    plans = [draw() for _ in range(WAVE_DRAWS[world])]
    plan = min(plans, key=lump)
    if boss_wave:
        boss_key = BOSS_ORDER[(wave // BOSS_EVERY) % len(BOSS_ORDER)]
        boss_index = next(i for i, a in enumerate(ARCHETYPES) if a["key"] == boss_key)
        escorts = [available[0][0]] * (2 + world)
        plan.append([boss_index] + escorts)

    min_interval = max(0.35, 1.2 - 0.012 * wave - 0.05 * world)
    turns_json = []
    for t, units in enumerate(plan):
        turns_json.append({
            "Name": f"Turn {t + 1}",
            "listUnit": sorted(kind_id(world, i) for i in units),
            "minInterval": round(min_interval, 2),
            "maxInterval": round(min_interval + 0.8, 2),
            "turnStartDelay": 1.0 if t == 0 else round(max(2.0, 4.0 - 0.03 * wave), 2),
        })
    return {"Name": f"Wave {wave + 1}", "listEnemyTurn": turns_json}


def worlds():
    levels = []
    for world in range(WORLDS):
        levels.append({
            "worldID": world + 1,
            "worldStartDelay": WORLD_START_DELAY,
            "startCoin": START_COIN[world],
            "listEnemyWave": [wave_plan(world, w) for w in range(WAVES_PER_WORLD)],
        })
    return {"enemyGenPosList": ENEMY_GEN_POS, "bossEnemyGenPosList": BOSS_GEN_POS, "worlds": levels}


def first_waves(levels):
    """Per world, the first wave index in which each kind appears."""
    firsts = []
    for level in levels["worlds"]:
        seen = {}
        for w, wave in enumerate(level["listEnemyWave"]):
            for turn in wave["listEnemyTurn"]:
                for kind in turn["listUnit"]:
                    seen.setdefault(kind, w)
        firsts.append(seen)
    return firsts


def enemy_info(levels):
    lists = {}
    for world, seen in enumerate(first_waves(levels)):
        entries = []
        for kind, wave in sorted(seen.items(), key=lambda kv: (kv[1], kv[0])):
            a = ARCHETYPES[kind - kind_id(world, 0)]
            entries.append({
                "enemyName": display_name(world, a),
                "enemyDescription": a["text"],
                "waveToShow": wave,
                "enemyLargeIcon": sprite_path(world, a),
                "enemyButtonIcon": sprite_path(world, a),
            })
        lists[f"world_{world + 1}_EnemyInfoData"] = entries
    return lists


def one_per_line(items, indent):
    """A JSON array's items, one a line at the indent, commas between them."""
    return [f"{indent}{json.dumps(item)}{',' if i < len(items) - 1 else ''}" for i, item in enumerate(items)]


def dump_records(document):
    """Top-level arrays one record per line: small diffs when a number changes."""
    lines = ["{"]
    items = list(document.items())
    for n, (key, value) in enumerate(items):
        comma = "," if n < len(items) - 1 else ""
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f"  {json.dumps(key)}: [")
            lines += one_per_line(value, "    ")
            lines.append(f"  ]{comma}")
        else:
            lines.append(f"  {json.dumps(key)}: {json.dumps(value)}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def dump_worlds(document):
    """Worlds and waves nested, one turn per line."""
    lines = ["{",
             f'  "enemyGenPosList": {json.dumps(document["enemyGenPosList"])},',
             f'  "bossEnemyGenPosList": {json.dumps(document["bossEnemyGenPosList"])},',
             '  "worlds": [']
    for n, level in enumerate(document["worlds"]):
        header = {k: v for k, v in level.items() if k != "listEnemyWave"}
        lines.append("    {" + json.dumps(header)[1:-1] + ', "listEnemyWave": [')
        waves = level["listEnemyWave"]
        for w, wave in enumerate(waves):
            lines.append(f'      {{"Name": {json.dumps(wave["Name"])}, "listEnemyTurn": [')
            lines += one_per_line(wave["listEnemyTurn"], "        ")
            lines.append(f"      ]}}{',' if w < len(waves) - 1 else ''}")
        lines.append(f"    ]}}{',' if n < len(document['worlds']) - 1 else ''}")
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def outputs():
    levels = worlds()
    return {
        "Enemies.json": dump_records(enemies()),
        "EnemyCommon.json": json.dumps(ENEMY_COMMON, indent=2) + "\n",
        "Worlds.json": dump_worlds(levels),
        "EnemyInfo.json": dump_records(enemy_info(levels)),
    }


class ArgumentParser(argparse.ArgumentParser):
    """A bad command line gets one clear line and status 2."""

    def error(self, message):
        print(f"{self.prog}: {message} (see --help)", file=sys.stderr)
        sys.exit(2)


def main(argv):
    default_out = Path(__file__).resolve().parent.parent / "assets" / "Configs"
    parser = ArgumentParser(description="Generate the enemy kinds, their growth, the six worlds' "
                                     "wave plans and the enemy introductions.")
    parser.add_argument("--out", type=Path, default=default_out, help=f"output folder (default {default_out})")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a file in the output folder differs from what "
                             "would be generated")
    args = parser.parse_args(argv)

    files = outputs()
    if args.check:
        stale = [name for name, text in files.items()
                 if not (args.out / name).is_file() or (args.out / name).read_text(encoding="utf-8") != text]
        for name in stale:
            print(f"{args.out / name} is not up to date; run tools/gen_worlds.py", file=sys.stderr)
        return 1 if stale else 0
    try:
        args.out.mkdir(parents=True, exist_ok=True)
        for name, text in files.items():
            (args.out / name).write_text(text, encoding="utf-8")
    except OSError as error:
        print(f"gen_worlds: cannot write to {args.out}: {error.strerror}", file=sys.stderr)
        return 2
    print(f"wrote {', '.join(files)} to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
