#!/usr/bin/env python3
"""Writes assets/JSON/waveGiftsData.json: the wave prizes of the six worlds.

Every 3rd wave of a world carries a prize whose gold grows with the wave and the world; doubling a
prize costs more gems in later worlds. Run it again after changing the numbers below."""
import json
import os

WAVES_WITH_PRIZES = list(range(3, 61, 3))
BASE_GOLD = 60        # gold of the first prize of world 1
GROWTH_PER_WAVE = 1.06
WORLD_FACTOR = 2.0    # each world's prizes are worth this much more than the previous world's
GEMS_FOR_DOUBLE = [5, 8, 12, 16, 20, 25]


def main():
    world_list = {}
    for world in range(1, 7):
        prizes = {}
        for wave in WAVES_WITH_PRIZES:
            gold = BASE_GOLD * (GROWTH_PER_WAVE ** (wave - 3)) * (WORLD_FACTOR ** (world - 1))
            prizes[str(wave)] = {"gold": int(round(gold / 10.0) * 10)}
        world_list[f"World_{world}"] = prizes
    data = {"waveGiftData": {"worldList": world_list,
                             "gemForDouble": {f"World_{w}": g for w, g in zip(range(1, 7), GEMS_FOR_DOUBLE)}}}
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "JSON", "waveGiftsData.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
