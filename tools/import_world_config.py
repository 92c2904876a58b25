#!/usr/bin/env python3
"""Imports wave plans from a level designer's config file into the game's Worlds.json form.

The input is a JSON object with a member "WorldsConfig" holding one object per world, named
"World1", "World2", ...:

    {"WorldsConfig": {"World1": {"worldStartDelay": 3, "startCoin": 40, "listEnemyWave": [
        {"listEnemyTurn": [{"listUnit": [3, 0, 1], "minInterval": 0.5, "maxInterval": 1.5,
                            "turnStartDelay": 2}, ...]}, ...]}, ...}}

A turn's "listUnit" gives, per enemy position k, how many of that enemy the turn spawns (numbers or
decimal texts). Position k becomes enemy id k, or the k-th id of --enemy-ids. Every world takes its
own worldStartDelay and startCoin. The output keeps the spawn points of --spawn-points (by default
the game's own assets/Configs/Worlds.json) and lists the imported worlds in the order of their
numbers. Nothing is written when the input has a problem; the first one is reported with its place.

    python3 tools/import_world_config.py INPUT OUTPUT [--world World2] [--enemy-ids 9,10,11]
"""

import argparse
import json
import os
import re
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # keep tools/ free of cache folders
sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_worlds import dump_worlds  # noqa: E402  (the same layout as the generated file)

DEFAULT_SPAWNS = Path(__file__).resolve().parent.parent / "assets" / "Configs" / "Worlds.json"
WORLD_NAME = re.compile(r"World(\d+)$")


class InputError(Exception):
    """A problem with the input, with its place in the file."""


def whole(value, where, what="a whole number"):
    if isinstance(value, str):
        text = value.strip()
        if re.fullmatch(r"-?\d+", text):
            value = int(text)
    if isinstance(value, bool) or not isinstance(value, (int, float)) or value != int(value):
        raise InputError(f"{where}: {json.dumps(value)} is not {what}")
    return int(value)


def number(value, where):
    if isinstance(value, str):
        try:
            value = float(value.strip())
        except ValueError:
            pass
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise InputError(f"{where}: {json.dumps(value)} is not a number")
    return float(value)


def member(obj, key, where):
    if not isinstance(obj, dict):
        raise InputError(f"{where}: not a JSON object")
    if key not in obj:
        raise InputError(f"{where}: \"{key}\" is missing")
    return obj[key]


def array(obj, key, where):
    value = member(obj, key, where)
    if not isinstance(value, list):
        raise InputError(f"{where}/{key}: not an array")
    return value


def import_turn(turn, where, enemy_ids, index):
    units = []
    counts = array(turn, "listUnit", where)
    for k, raw in enumerate(counts):
        count = whole(raw, f"{where}/listUnit[{k}]", "a count of 0 or more")
        if count < 0:
            raise InputError(f"{where}/listUnit[{k}]: {count} is not a count of 0 or more")
        if count == 0:
            continue
        if enemy_ids is not None and k >= len(enemy_ids):
            raise InputError(f"{where}/listUnit[{k}]: enemy position {k} has no id in --enemy-ids "
                             f"({len(enemy_ids)} given)")
        units += [enemy_ids[k] if enemy_ids is not None else k] * count
    return {
        "Name": f"Turn {index + 1}",
        "listUnit": units,
        "minInterval": number(member(turn, "minInterval", where), f"{where}/minInterval"),
        "maxInterval": number(member(turn, "maxInterval", where), f"{where}/maxInterval"),
        "turnStartDelay": number(member(turn, "turnStartDelay", where), f"{where}/turnStartDelay"),
    }


def import_world(name, world, enemy_ids):
    where = f"WorldsConfig/{name}"
    waves = []
    for w, wave in enumerate(array(world, "listEnemyWave", where)):
        wave_where = f"{where}/listEnemyWave[{w}]"
        turns = [import_turn(turn, f"{wave_where}/listEnemyTurn[{t}]", enemy_ids, t)
                 for t, turn in enumerate(array(wave, "listEnemyTurn", wave_where))]
        waves.append({"Name": f"Wave {w + 1}", "listEnemyTurn": turns})
    return {
        "worldID": int(WORLD_NAME.match(name).group(1)),
        "worldStartDelay": whole(member(world, "worldStartDelay", where), f"{where}/worldStartDelay"),
        "startCoin": whole(member(world, "startCoin", where), f"{where}/startCoin"),
        "listEnemyWave": waves,
    }


def import_config(document, only=None, enemy_ids=None):
    """The imported worlds in the order of their numbers; raises InputError."""
    config = member(document, "WorldsConfig", "the file")
    if not isinstance(config, dict):
        raise InputError("WorldsConfig: not a JSON object")
    names = [n for n in config if WORLD_NAME.match(n)]
    if only is not None:
        if only not in config or not WORLD_NAME.match(only):
            raise InputError(f"WorldsConfig: no world \"{only}\" (it has {', '.join(names) or 'none'})")
        names = [only]
    if not names:
        raise InputError("WorldsConfig: no member named World1, World2, ...")
    names.sort(key=lambda n: int(WORLD_NAME.match(n).group(1)))
    return [import_world(n, config[n], enemy_ids) for n in names]


def read_spawn_points(path):
    """The two spawn point lists of a Worlds.json, or empty ones (with a warning) without a file."""
    if path is None or not path.is_file():
        print(f"import_world_config: no spawn points copied ({path} not found); add \"enemyGenPosList\" "
              "and \"bossEnemyGenPosList\" before the game can load the output", file=sys.stderr)
        return [], []
    try:
        spawns = json.loads(path.read_text(encoding="utf-8"))
        return list(spawns.get("enemyGenPosList", [])), list(spawns.get("bossEnemyGenPosList", []))
    except (OSError, ValueError, AttributeError) as error:
        raise InputError(f"{path}: cannot read its spawn points ({error})")


def write_atomically(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    fd, temp = tempfile.mkstemp(prefix=path.name, dir=path.parent)
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


def parse_ids(text):
    try:
        ids = [int(part) for part in text.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError(f"\"{text}\" is not a comma-separated list of enemy ids")
    if any(i < 0 for i in ids):
        raise argparse.ArgumentTypeError("enemy ids are 0 or more")
    return ids


class ArgumentParser(argparse.ArgumentParser):
    """A bad command line gets one clear line and status 2."""

    def error(self, message):
        print(f"{self.prog}: {message} (see --help)", file=sys.stderr)
        sys.exit(2)


def main(argv):
    parser = ArgumentParser(prog="import_world_config",
                            description="Import the wave plans of a WorldsConfig file into the game's "
                                        "Worlds.json form.")
    parser.add_argument("input", type=Path, help="the designer's config file (JSON with \"WorldsConfig\")")
    parser.add_argument("output", type=Path, help="the Worlds.json to write")
    parser.add_argument("--world", help="import only this member (e.g. World2); default: every WorldN")
    parser.add_argument("--enemy-ids", type=parse_ids, metavar="LIST",
                        help="enemy id of each listUnit position, comma-separated (default: the position)")
    parser.add_argument("--spawn-points", type=Path, default=DEFAULT_SPAWNS, metavar="FILE",
                        help=f"a Worlds.json whose spawn points the output keeps (default {DEFAULT_SPAWNS})")
    args = parser.parse_args(argv)

    try:
        try:
            document = json.loads(args.input.read_text(encoding="utf-8-sig"))
        except OSError as error:
            raise InputError(f"cannot read it: {error.strerror or error}")
        except ValueError as error:
            raise InputError(f"not valid JSON ({error})")
        worlds = import_config(document, args.world, args.enemy_ids)
        points, boss_points = read_spawn_points(args.spawn_points)
    except InputError as error:
        print(f"import_world_config: {args.input}: {error}", file=sys.stderr)
        return 2
    output = {"enemyGenPosList": points, "bossEnemyGenPosList": boss_points, "worlds": worlds}
    try:
        write_atomically(args.output, dump_worlds(output))
    except OSError as error:
        print(f"import_world_config: cannot write {args.output}: {error.strerror or error}", file=sys.stderr)
        return 2
    for world in worlds:
        turns = [t for w in world["listEnemyWave"] for t in w["listEnemyTurn"]]
        print(f"World{world['worldID']}: {len(world['listEnemyWave'])} waves, {len(turns)} turns, "
              f"{sum(len(t['listUnit']) for t in turns)} enemies")
    print(f"wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
