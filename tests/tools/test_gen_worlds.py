#!/usr/bin/env python3
"""The committed enemy and world files are what tools/gen_worlds.py generates, and it generates
the same bytes every time."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "gen_worlds.py"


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


if __name__ == "__main__":
    unittest.main()
