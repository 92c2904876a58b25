#!/usr/bin/env python3
"""The balance script's command line: a bad one exits 2 with one line before anything is built, and
each mode hands its options to its own bot under the names the bot reads."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "balance.py"

sys.path.insert(0, str(TOOL.parent))
import balance  # noqa: E402


def run_tool(*args):
    return subprocess.run([sys.executable, str(TOOL), *args], capture_output=True, text=True)


class BalanceCommandLine(unittest.TestCase):
    def test_bad_command_lines_exit_2_with_one_line(self):
        cases = [
            (["--career", "--levels", "0,5"], "--levels"),
            (["--hours", "5"], "--hours only applies to --career"),
            (["--career", "--hours", "0"], "at least 1"),
            (["--career", "--hours", "many"], "not a whole number"),
            (["--career", "--seeds", "0"], "at least 1"),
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
        self.assertEqual(target, "ProgressionBot")
        self.assertEqual((args.seeds, args.hours), (3, 200))
        args, target = balance.parse_arguments(["--career", "--seeds", "5", "--hours", "20"])
        env = balance.bot_environment(target, args, out)
        self.assertEqual((env["RINGWARDEN_CAREER_SEEDS"], env["RINGWARDEN_CAREER_HOURS"]), ("5", "20"))
        self.assertEqual(env["RINGWARDEN_CAREER_OUT"], str(out))
        self.assertNotIn("RINGWARDEN_BALANCE_LEVELS", env)

        args, target = balance.parse_arguments(["--levels", "0,20", "--seeds", "4"])
        self.assertEqual(target, "BalanceBot")
        env = balance.bot_environment(target, args, out)
        self.assertEqual((env["RINGWARDEN_BALANCE_LEVELS"], env["RINGWARDEN_BALANCE_SEEDS"]), ("0,20", "4"))
        args, _ = balance.parse_arguments([])
        self.assertEqual((args.levels, args.seeds), ([0, 5, 10, 20], 8))

    def test_the_bots_read_the_names_the_script_sets(self):
        for target, args in (("ProgressionBot", ["--career"]), ("BalanceBot", [])):
            source = (ROOT / "bench" / f"{target}.cpp").read_text(encoding="utf-8")
            parsed, _ = balance.parse_arguments(args)
            env = balance.bot_environment(target, parsed, Path("out.json"))
            names = [n for n in env if n.startswith("RINGWARDEN_") and env[n] != os.environ.get(n)]
            self.assertGreaterEqual(len(names), 3)
            for name in names:
                with self.subTest(target=target, name=name):
                    self.assertIn(f'"{name}"', source)

    def test_no_build_without_the_bot_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run_tool("--career", "--no-build", "--build-dir", folder)
            self.assertEqual(result.returncode, 1)
            self.assertIn("no ProgressionBot in", result.stderr)


if __name__ == "__main__":
    unittest.main()
