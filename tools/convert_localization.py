#!/usr/bin/env python3
"""Converts the translators' sheet into the game's localisation table.

The sheet is a CSV file with a header line and twelve columns per line:
    ID, English, Vietnamese, Spanish, Portuguese, French, German, Korean, Japanese,
    ChineseTraditional, Norwegian, Dutch
The output (assets/Localization.csv by default) has the header
    ID,EnumID,Dutch,English,French,German,Japanese,Korean,Norwegian,Portuguese,Spanish,Vietnamese,ChineseTraditional
and one line per text, EnumID being its running number from 0.

The game splits the table at every comma and line break, so a text that holds one (possible in the
sheet inside "quotes") cannot be written: such a line is reported with its line number and skipped,
like a line without all twelve columns. The rest is still converted.

    python3 tools/convert_localization.py SHEET.csv [-o OUTPUT] [--strict]
"""

import argparse
import csv
import io
import os
import sys
import tempfile
from pathlib import Path

SHEET_COLUMNS = ["ID", "English", "Vietnamese", "Spanish", "Portuguese", "French", "German", "Korean",
                 "Japanese", "ChineseTraditional", "Norwegian", "Dutch"]
OUTPUT_COLUMNS = ["ID", "EnumID", "Dutch", "English", "French", "German", "Japanese", "Korean", "Norwegian",
                  "Portuguese", "Spanish", "Vietnamese", "ChineseTraditional"]
DEFAULT_OUTPUT = Path(__file__).resolve().parent.parent / "assets" / "Localization.csv"


def convert(sheet_text, source="sheet"):
    """Returns (table text, problems, texts written); each problem is one message naming the source
    and the line."""
    problems = []
    rows = []
    reader = csv.reader(io.StringIO(sheet_text, newline=""))
    seen = {}
    first = True
    while True:
        line = reader.line_num + 1  # the line the next record starts on
        try:
            fields = next(reader)
        except StopIteration:
            break
        except csv.Error as error:
            problems.append(f"{source}:{line}: unreadable ({error}); line skipped")
            continue
        if first:  # the header
            first = False
            continue
        if not fields or all(not f.strip() for f in fields):
            continue  # blank lines, such as the one after the last line break
        if len(fields) != len(SHEET_COLUMNS):
            problems.append(f"{source}:{line}: {len(fields)} columns, expected {len(SHEET_COLUMNS)} "
                            f"({', '.join(SHEET_COLUMNS)}); line skipped")
            continue
        record = dict(zip(SHEET_COLUMNS, (f.rstrip("\r") for f in fields)))
        if not record["ID"].strip():
            problems.append(f"{source}:{line}: no ID; line skipped")
            continue
        bad = [c for c in SHEET_COLUMNS if any(ch in record[c] for ch in ",\r\n")]
        if bad:
            problems.append(f"{source}:{line}: the {bad[0]} text of \"{record['ID']}\" holds a comma or a line "
                            f"break, which the game's table cannot hold; line skipped")
            continue
        if record["ID"] in seen:
            problems.append(f"{source}:{line}: ID \"{record['ID']}\" repeats line {seen[record['ID']]}; "
                            f"the game keeps the later one")
        seen[record["ID"]] = line
        record["EnumID"] = str(len(rows))
        rows.append(record)
    lines = [",".join(OUTPUT_COLUMNS)] + [",".join(r[c] for c in OUTPUT_COLUMNS) for r in rows]
    return "\n".join(lines) + "\n", problems, len(rows)


def write_atomically(path, text):
    """The old table stays untouched unless the new one was written completely."""
    path.parent.mkdir(parents=True, exist_ok=True)
    fd, temp = tempfile.mkstemp(prefix=path.name, dir=path.parent)
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as out:
            out.write(text)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise


class ArgumentParser(argparse.ArgumentParser):
    """A bad command line gets one clear line and status 2."""

    def error(self, message):
        print(f"{self.prog}: {message} (see --help)", file=sys.stderr)
        sys.exit(2)


def main(argv):
    parser = ArgumentParser(prog="convert_localization",
                            description="Convert the 12-column translation sheet into the game's "
                                        "Localization.csv. Lines that cannot be converted are reported "
                                        "with their line number and skipped.")
    parser.add_argument("sheet", type=Path, help="the translation sheet (CSV, UTF-8, with a header line)")
    parser.add_argument("-o", "--output", type=Path, default=DEFAULT_OUTPUT,
                        help=f"the table to write (default {DEFAULT_OUTPUT})")
    parser.add_argument("--strict", action="store_true", help="exit with status 1 when a line was skipped")
    args = parser.parse_args(argv)

    try:
        text = args.sheet.read_text(encoding="utf-8-sig")
    except (OSError, UnicodeDecodeError) as error:
        reason = error.strerror if isinstance(error, OSError) and error.strerror else str(error)
        print(f"convert_localization: cannot read {args.sheet}: {reason}", file=sys.stderr)
        return 2
    table, problems, count = convert(text, str(args.sheet))
    for problem in problems:
        print(problem, file=sys.stderr)
    try:
        write_atomically(args.output, table)
    except OSError as error:
        print(f"convert_localization: cannot write {args.output}: {error.strerror or error}", file=sys.stderr)
        return 2
    skipped = sum(1 for p in problems if p.endswith("line skipped"))
    print(f"wrote {count} texts to {args.output}" + (f" ({skipped} lines skipped)" if skipped else ""))
    return 1 if args.strict and skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
