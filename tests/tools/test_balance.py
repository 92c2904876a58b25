#!/usr/bin/env python3
"""The balance script: a bad command line exits 2 with one line before anything is built, each mode
hands its options to its own bot under the names the bot reads, the career summary reads the bot's
results as a designer would (targets met or missed, by which seed), and the pacing guard fails a
curve that leaves its band."""

import copy
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "balance.py"

sys.path.insert(0, str(TOOL.parent))
sys.path.insert(0, str(Path(__file__).resolve().parent))
import balance  # noqa: E402
import career_guard  # noqa: E402


def run_tool(*args, env=None):
    return subprocess.run([sys.executable, str(TOOL), *args], capture_output=True, text=True, env=env)


def sample_career(seed, first=10, opens=(3.0, 10.0, 20.0, 32.0, 48.0), cleared=80.0, stall=2.0, wall=None, step=3):
    """A career as the career bot reports it: one sample per battle, six battles an hour, each a few
    waves past the best."""
    samples, hours, world, best = [], 0.0, 1, first
    worlds = {str(w): h for w, h in zip(range(2, 7), opens)}
    while hours < (cleared or 100):
        hours += 1 / 6
        while world < 6 and worlds[str(world + 1)] is not None and hours >= worlds[str(world + 1)]:
            world, best = world + 1, 0
        best = min(60, best + step)
        samples.append({"hours": hours, "world": world, "bestWave": best, "gold": 100 * world, "gems": 5,
                        "crystals": 20, "battles": len(samples) + 1})
    return {"seed": seed, "firstBattleWave": first, "worldOpenHours": worlds, "clearedHours": cleared,
            "longestStallHours": stall, "battleHours": hours, "wallSeconds": hours * 3, "realDays": 20,
            "wall": wall, "samples": samples}


class BalanceCommandLine(unittest.TestCase):
    def test_bad_command_lines_exit_2_with_one_line(self):
        cases = [
            (["--career", "--levels", "0,5"], "--levels"),
            (["--hours", "5"], "--hours only applies to --career"),
            (["--ads", "1"], "--ads only applies to --career"),
            (["--career", "--hours", "0"], "at least 1"),
            (["--career", "--hours", "many"], "not a whole number"),
            (["--career", "--seeds", "0"], "at least 1"),
            (["--career", "--ads", "1.5"], "probabilities from 0 to 1"),
            (["--career", "--ads", "often"], "list of probabilities"),
            (["--career", "--json", "--ads", "0,1"], "give --ads one probability"),
            (["--levels", "0,-1"], "levels of 0 or more"),
            (["--levels", "a,b"], "comma-separated"),
            (["--career", "--unknown"], "unrecognized arguments"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = run_tool(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                self.assertIn(message, result.stderr)

    def test_each_mode_passes_its_options_to_its_bot(self):
        out = Path("/tmp/results.json")
        args, target = balance.parse_arguments(["--career"])
        self.assertEqual(target, "CareerBot")
        self.assertEqual((args.seeds, args.hours, args.ads), (5, 150, [0.0, 1.0]))
        args, _ = balance.parse_arguments(["--career", "--json"])
        self.assertEqual(args.ads, [0.0])
        args, target = balance.parse_arguments(["--career", "--seeds", "5", "--hours", "20", "--ads", "0.25"])
        env = balance.bot_environment(target, args, out, seed=4, ads=0.25)
        # One process per seed: a list of one seed, not a count.
        self.assertEqual((env["RINGWARDEN_CAREER_SEEDS"], env["RINGWARDEN_CAREER_HOURS"]), ("4,", "20"))
        self.assertEqual((env["RINGWARDEN_CAREER_ADS"], env["RINGWARDEN_CAREER_OUT"]), ("0.25", str(out)))
        self.assertNotIn("RINGWARDEN_BALANCE_LEVELS", env)

        args, target = balance.parse_arguments(["--levels", "0,20", "--seeds", "4"])
        self.assertEqual(target, "BalanceBot")
        env = balance.bot_environment(target, args, out)
        self.assertEqual((env["RINGWARDEN_BALANCE_LEVELS"], env["RINGWARDEN_BALANCE_SEEDS"]), ("0,20", "4"))
        args, _ = balance.parse_arguments([])
        self.assertEqual((args.levels, args.seeds), ([0, 5, 10, 20], 8))

    def test_the_bots_read_the_names_the_script_sets(self):
        for target, args in (("CareerBot", ["--career"]), ("BalanceBot", [])):
            source = (ROOT / "bench" / f"{target}.cpp").read_text(encoding="utf-8")
            parsed, _ = balance.parse_arguments(args)
            env = balance.bot_environment(target, parsed, Path("out.json"), seed=1 if target == "CareerBot" else None)
            names = [n for n in env if n.startswith("RINGWARDEN_") and env[n] != os.environ.get(n)]
            self.assertGreaterEqual(len(names), 3)
            for name in names:
                with self.subTest(target=target, name=name):
                    self.assertIn(f'"{name}"', source)

    def test_no_build_without_the_bot_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run_tool("--career", "--json", "--no-build", "--build-dir", folder)
            self.assertEqual(result.returncode, 1)
            self.assertIn("no CareerBot in", result.stderr)

    def test_the_career_plot_without_matplotlib_says_so_in_one_line(self):
        with tempfile.TemporaryDirectory() as folder:
            fake = Path(folder) / "matplotlib"
            fake.mkdir()
            (fake / "__init__.py").write_text("raise ImportError('no matplotlib here')\n")
            env = dict(os.environ, PYTHONPATH=folder)
            result = run_tool("--career", "--no-build", "--build-dir", folder, env=env)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
            self.assertIn("python3-matplotlib", result.stderr)


class CareerSummary(unittest.TestCase):
    def test_summary_lists_each_seed_and_names_the_seeds_that_miss(self):
        slow = sample_career(2, first=6, opens=(5.0, 8.0, None, None, None), cleared=None, stall=4.5,
                             wall={"world": 3, "wave": 41, "reason": "no new best wave in 10 hours"})
        summary = balance.summarise({"adProbability": 1.0, "sessionsPerDay": 3,
                                     "seeds": [sample_career(1), slow]})
        self.assertEqual(summary["seeds"], 2)
        self.assertEqual(summary["firstBattleWave"], [10, 6])
        self.assertEqual(summary["worldOpenHours"]["2"], [3.0, 5.0])
        self.assertEqual(summary["worldOpenHours"]["4"], [20.0, None])
        self.assertEqual(summary["clearedHours"], [80.0, None])
        self.assertEqual(summary["spread"]["clearedHours"]["count"], 1)
        self.assertAlmostEqual(summary["spread"]["worldOpenHours"]["2"]["mean"], 4.0)
        missed = {t["target"]: t["missedBySeeds"] for t in summary["targets"]}
        # Seed 2: a first battle too short, world 2 too late, world 3 three hours after world 2
        # (faster than world 2's five), never cleared, a long stall and a wall.
        self.assertEqual(missed, {"firstBattleWave": [2], "worldTwoOpen": [2], "laterWorldsSlower": [2],
                                  "cleared": [2], "longestStall": [2], "noWall": [2]})
        self.assertEqual(summary["currencyPeaks"][0]["6"]["gold"], 600)

    def test_progress_counts_worlds_and_never_goes_back(self):
        career = sample_career(1)
        points = balance.progress_curve(career)
        self.assertEqual(points[0][1], 13)
        self.assertEqual(points[-1][1], 5 * 60 + 60)
        self.assertTrue(all(b[1] >= a[1] for a, b in zip(points, points[1:])))
        # An older world replayed after the newest opened does not pull the curve down.
        career["samples"].insert(40, dict(career["samples"][39], world=1, bestWave=50))
        points = balance.progress_curve(career)
        self.assertTrue(all(b[1] >= a[1] for a, b in zip(points, points[1:])))

    @unittest.skipUnless(subprocess.run([sys.executable, "-c", "import matplotlib"],
                                        capture_output=True).returncode == 0, "matplotlib is not installed")
    def test_docs_hold_a_table_per_run_and_a_plot(self):
        runs = [(0.0, {"seeds": [sample_career(1), sample_career(2)]}), (1.0, {"seeds": [sample_career(1)]})]
        summaries = [balance.summarise(results, ads) for ads, results in runs]
        args, _ = balance.parse_arguments(["--career", "--seeds", "2"])
        with tempfile.TemporaryDirectory() as folder:
            balance.write_career_docs(runs, summaries, args, Path(folder))
            text = (Path(folder) / "career.md").read_text(encoding="utf-8")
            self.assertIn("probability 0\n", text)
            self.assertIn("probability 1\n", text)
            self.assertIn("| 2 | 10 | 3.0 | 10.0 |", text)
            self.assertEqual((Path(folder) / "career.png").read_bytes()[:8], b"\x89PNG\r\n\x1a\n")


class PacingGuard(unittest.TestCase):
    def test_a_career_in_its_band_passes_and_each_way_out_fails(self):
        good = sample_career(1, first=10, opens=(3.0, 10.0, 20.0, 32.0, 48.0))
        self.assertEqual(career_guard.check(good, 4.5), [])
        cases = {
            "first battle ended at wave 20": dict(first=20),
            "first battle ended at wave 4": dict(first=4),
            "world 2 opened after 1.50 hours": dict(opens=(1.5, 2.0, 2.5, 3.0, 3.1)),
            "world 2 opened after 4.60 hours": dict(opens=(4.6, 10.0, 20.0, 32.0, 48.0)),
            "world 2 opened after more than 4.5 hours": dict(opens=(None, None, None, None, None), cleared=10),
            "met a wall in world 1": dict(wall={"world": 1, "wave": 30, "reason": "no new best"}),
            "after 1 hours of battle the career is 16 waves in": dict(step=1),
        }
        for fault, change in cases.items():
            with self.subTest(fault=fault):
                faults = career_guard.check(sample_career(1, **change), 4.5)
                self.assertTrue(any(fault in f for f in faults), faults)
        # A short run does not judge world 2, which it cannot have reached.
        self.assertEqual(career_guard.check(sample_career(1, opens=(4.6, 10.0, 20.0, 32.0, 48.0)), 3), [])
        rewound = copy.deepcopy(good)
        rewound["samples"][5]["hours"] = 0.1
        self.assertTrue(any("went backwards" in f for f in career_guard.check(rewound, 4.5)))


if __name__ == "__main__":
    unittest.main()
