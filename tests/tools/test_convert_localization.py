#!/usr/bin/env python3
"""The translation sheet converter: column order, running numbers, and lines it must refuse."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "convert_localization.py"
HEADER = "ID,English,Vietnamese,Spanish,Portuguese,French,German,Korean,Japanese,ChineseTraditional,Norwegian,Dutch"
OUT_HEADER = ("ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,"
              "ChineseTraditional")


def row(key, mark=""):
    """A sheet line whose texts name their language, so a misplaced column shows."""
    return ",".join([key] + [f"{key}-{lang}{mark}" for lang in HEADER.split(",")[1:]])


class ConvertLocalization(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self, sheet_text, *extra, output=None):
        sheet = self.root / "sheet.csv"
        sheet.write_bytes(sheet_text.encode("utf-8"))
        output = output or self.root / "StreamingAssets" / "Localization.csv"
        result = subprocess.run([sys.executable, str(TOOL), str(sheet), "-o", str(output), *extra],
                                capture_output=True, text=True)
        return result, output

    def test_reorders_the_columns_and_numbers_the_texts(self):
        result, output = self.run_tool("\ufeff" + HEADER + "\r\n" + row("ATK") + "\r\n" + row("HP") + "\r\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        lines = output.read_text(encoding="utf-8").split("\n")
        self.assertEqual(lines[0], OUT_HEADER)
        self.assertEqual(lines[1], "ATK,0,ATK-Dutch,ATK-English,ATK-French,ATK-German,ATK-Japanese,ATK-Korean,"
                                   "ATK-Norwegian,ATK-Portuguese,ATK-Spanish,ATK-Vietnamese,ATK-ChineseTraditional")
        self.assertTrue(lines[2].startswith("HP,1,HP-Dutch,HP-English,"))
        self.assertEqual(lines[3:], [""], "one line per text and a final line break, no blank lines kept")

    def test_reports_lines_it_cannot_convert_and_keeps_the_rest(self):
        sheet = "\n".join([
            HEADER,
            row("A"),
            "SHORT,only,three",                                      # line 3
            row("B") + ",extra",                                     # line 4: thirteen columns
            '"C","Hello, world"' + "," * 10,                         # line 5: a comma inside a text
            ",".join([""] + ["x"] * 11),                             # line 6: no ID
            "",
            '"D","two\nlines"' + "," * 10,                           # lines 8-9: a line break inside a text
            row("E", "ü漢"),                                         # line 10
            row("A", "2"),                                           # line 11: repeats line 2
        ]) + "\n"
        result, output = self.run_tool(sheet)
        self.assertEqual(result.returncode, 0)
        messages = result.stderr.splitlines()
        expected = [":3: 3 columns, expected 12", ":4: 13 columns, expected 12",
                    ':5: the English text of "C" holds a comma', ":6: no ID",
                    ':8: the English text of "D" holds a comma or a line break',
                    ':11: ID "A" repeats line 2']
        self.assertEqual(len(messages), len(expected), result.stderr)
        for message, part in zip(messages, expected):
            self.assertIn(part, message)
        self.assertIn("(5 lines skipped)", result.stdout)
        table = output.read_text(encoding="utf-8").splitlines()
        self.assertEqual([line.split(",")[:2] for line in table[1:]], [["A", "0"], ["E", "1"], ["A", "2"]])
        self.assertIn("E-Japaneseü漢", table[2])
        self.assertTrue(all(len(line.split(",")) == 13 for line in table))

    def test_strict_mode_and_bad_command_lines(self):
        result, _ = self.run_tool(HEADER + "\nSHORT,x\n", "--strict")
        self.assertEqual(result.returncode, 1)

        result = subprocess.run([sys.executable, str(TOOL), str(self.root / "missing.csv")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(len(result.stderr.splitlines()), 1)
        self.assertIn("cannot read", result.stderr)

        result = subprocess.run([sys.executable, str(TOOL), "--bogus"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(len(result.stderr.splitlines()), 1)

        help_text = subprocess.run([sys.executable, str(TOOL), "--help"], capture_output=True, text=True)
        self.assertEqual(help_text.returncode, 0)
        self.assertIn("usage:", help_text.stdout)

    def test_a_failed_conversion_leaves_the_old_table(self):
        output = self.root / "Localization.csv"
        output.write_text("old", encoding="utf-8")
        sheet = self.root / "sheet.csv"
        sheet.write_bytes(b"\xff\xfe not utf-8")
        result = subprocess.run([sys.executable, str(TOOL), str(sheet), "-o", str(output)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(output.read_text(encoding="utf-8"), "old")


if __name__ == "__main__":
    unittest.main()
