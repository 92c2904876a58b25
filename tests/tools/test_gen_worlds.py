#!/usr/bin/env python3
"""The committed enemy and world files are what tools/gen_worlds.py generates, and it generates
the same bytes every time."""

import importlib
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "gen_worlds.py"


def load_tool():
    """The generator as a module, to read the wave plans it makes."""
    if str(TOOL.parent) not in sys.path:
        sys.path.insert(0, str(TOOL.parent))
    return importlib.import_module("gen_worlds")


class GenWorlds(unittest.TestCase):
    def test_committed_files_are_up_to_date(self):
        result = subprocess.run([sys.executable, str(TOOL), "--check"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_check_reports_a_stale_file_and_generating_is_repeatable(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder)
            self.assertEqual(subprocess.run([sys.executable, str(TOOL), "--out", folder],
                                            capture_output=True).returncode, 0)
            first = (out / "Worlds.json").read_bytes()
            (out / "Enemies.json").write_text("{}", encoding="utf-8")
            result = subprocess.run([sys.executable, str(TOOL), "--out", folder, "--check"],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("Enemies.json is not up to date", result.stderr)
            subprocess.run([sys.executable, str(TOOL), "--out", folder], check=True, capture_output=True)
            self.assertEqual((out / "Worlds.json").read_bytes(), first)

    def test_smoothed_worlds_have_no_heaped_wave(self):
        # A wave whose draw heaps up the tough kinds is a gate of its own: battles bunch there.
        # Where the plans are smoothed, a regular wave's health and attack per enemy (growth per
        # wave left out) stay near the wave before; a boss's wave and a wave that brings in a new
        # kind are meant to stand out. Unsmoothed draws reach x1.3-1.4 here.
        gw = load_tool()
        levels = gw.worlds()["worlds"]
        smoothed = [w for w in range(gw.WORLDS) if gw.WAVE_DRAWS[w] > 1]
        self.assertTrue(smoothed)
        for world in smoothed:
            intros = {gw.intro_wave(world, a) for a in gw.ARCHETYPES if not a.get("boss")}
            previous = None
            for wave, plan in enumerate(levels[world]["listEnemyWave"]):
                units = [u - gw.kind_id(world, 0) for turn in plan["listEnemyTurn"] for u in turn["listUnit"]]
                if wave in intros or any(gw.ARCHETYPES[u].get("boss") for u in units):
                    previous = None
                    continue
                totals = [sum(gw.ARCHETYPES[u][stat] for u in units) / len(units) for stat in ("hp", "atk")]
                if previous:
                    for stat, now, before in zip(("health", "attack"), totals, previous):
                        self.assertLess(now / before, 1.2, f"world {world + 1} wave {wave + 1}: {stat} per enemy "
                                        f"x{now / before:.2f} on the wave before")
                previous = totals


if __name__ == "__main__":
    unittest.main()
