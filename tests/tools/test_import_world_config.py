#!/usr/bin/env python3
"""The wave-plan import: counts become enemy ids, every world keeps its own settings, and a bad
input is refused with its place and writes nothing."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "import_world_config.py"


def turn(units, **extra):
    record = {"listUnit": units, "minInterval": 0.5, "maxInterval": 1.5, "turnStartDelay": 2}
    record.update(extra)
    return record


class ImportWorldConfig(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        self.spawns = self.root / "Spawns.json"
        self.spawns.write_text(json.dumps({"enemyGenPosList": [[1, 2]], "bossEnemyGenPosList": [[0, 8]],
                                           "worlds": []}), encoding="utf-8")

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self, config, *extra):
        source = self.root / "GameConfig.json"
        source.write_text(json.dumps(config), encoding="utf-8")
        output = self.root / "out" / "Worlds.json"
        result = subprocess.run([sys.executable, str(TOOL), str(source), str(output),
                                 "--spawn-points", str(self.spawns), *extra], capture_output=True, text=True)
        return result, output

    def test_imports_every_world_with_its_own_settings(self):
        config = {"WorldsConfig": {
            "World10": {"worldStartDelay": 1, "startCoin": 9, "listEnemyWave": [{"listEnemyTurn": [turn([1])]}]},
            "World2": {"worldStartDelay": 5, "startCoin": "60", "listEnemyWave": [
                {"listEnemyTurn": [turn(["2", 0, 1], minInterval="0.25"), turn([])]},
                {"listEnemyTurn": [turn([0, 3])]}]},
            "Notes": "not a world"}}
        result, output = self.run_tool(config, "--enemy-ids", "9,10,11")
        self.assertEqual(result.returncode, 0, result.stderr)
        worlds = json.loads(output.read_text(encoding="utf-8"))
        self.assertEqual(worlds["enemyGenPosList"], [[1, 2]])
        self.assertEqual(worlds["bossEnemyGenPosList"], [[0, 8]])
        self.assertEqual([w["worldID"] for w in worlds["worlds"]], [2, 10], "in the order of their numbers")
        second = worlds["worlds"][0]
        self.assertEqual((second["worldStartDelay"], second["startCoin"]), (5, 60))
        first_turn = second["listEnemyWave"][0]["listEnemyTurn"][0]
        self.assertEqual(first_turn["listUnit"], [9, 9, 11])
        self.assertEqual((first_turn["minInterval"], first_turn["maxInterval"], first_turn["turnStartDelay"]),
                         (0.25, 1.5, 2.0))
        self.assertEqual(second["listEnemyWave"][0]["listEnemyTurn"][1]["listUnit"], [])
        self.assertEqual(second["listEnemyWave"][1]["listEnemyTurn"][0]["listUnit"], [10, 10, 10])
        self.assertEqual(worlds["worlds"][1]["listEnemyWave"][0]["listEnemyTurn"][0]["listUnit"], [9])
        self.assertIn("World2: 2 waves, 3 turns, 6 enemies", result.stdout)

        result, output = self.run_tool(config, "--world", "World10")
        self.assertEqual(result.returncode, 0, result.stderr)
        only = json.loads(output.read_text(encoding="utf-8"))["worlds"]
        self.assertEqual([w["worldID"] for w in only], [10])
        self.assertEqual(only[0]["listEnemyWave"][0]["listEnemyTurn"][0]["listUnit"], [0], "positions are ids")

    def test_a_bad_input_names_its_place_and_writes_nothing(self):
        def world(**change):
            w = {"worldStartDelay": 3, "startCoin": 40, "listEnemyWave": [{"listEnemyTurn": [turn([1, 2])]}]}
            w.update(change)
            return {"WorldsConfig": {"World1": {k: v for k, v in w.items() if v is not ...}}}
        cases = [
            (world(startCoin=...), 'WorldsConfig/World1: "startCoin" is missing'),
            (world(startCoin=None), "WorldsConfig/World1/startCoin: null is not a whole number"),
            (world(listEnemyWave=[{"listEnemyTurn": [turn([1, -2])]}]),
             "listEnemyWave[0]/listEnemyTurn[0]/listUnit[1]: -2 is not a count of 0 or more"),
            (world(listEnemyWave=[{"listEnemyTurn": [turn([1.5])]}]), "listUnit[0]: 1.5 is not a count"),
            (world(listEnemyWave=[{"listEnemyTurn": [{"listUnit": [1]}]}]), '"minInterval" is missing'),
            (world(listEnemyWave=[{}]), 'WorldsConfig/World1/listEnemyWave[0]: "listEnemyTurn" is missing'),
            ({"WorldsConfig": {"Intro": {}}}, "no member named World1"),
            ({"Worlds": {}}, '"WorldsConfig" is missing'),
        ]
        for config, message in cases:
            with self.subTest(message):
                result, output = self.run_tool(config)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(output.exists())

        result, output = self.run_tool(world(), "--enemy-ids", "4")
        self.assertEqual(result.returncode, 2)
        self.assertIn("enemy position 1 has no id in --enemy-ids", result.stderr)

        source = self.root / "broken.json"
        source.write_text("{", encoding="utf-8")
        result = subprocess.run([sys.executable, str(TOOL), str(source), str(self.root / "o.json")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("not valid JSON", result.stderr)

    def test_command_line(self):
        result = subprocess.run([sys.executable, str(TOOL), "only-one-argument"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(len(result.stderr.splitlines()), 1)
        result = subprocess.run([sys.executable, str(TOOL), "--help"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertIn("--enemy-ids", result.stdout)


if __name__ == "__main__":
    unittest.main()
