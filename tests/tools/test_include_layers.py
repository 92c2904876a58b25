#!/usr/bin/env python3
"""The source folders import downwards: every folder under src/game is a node, every
`#include "game/..."` an edge; the graph has no cycle, game/core includes no other folder of the
game, and the engine includes nothing of the game. Each failure names the files that make it."""

import re
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".hpp", ".cpp")


def game_edges(src):
    """{(from folder, to folder): first file that makes the edge}, folders relative to src/game."""
    game = src / "game"
    edges = {}
    for path in sorted(game.rglob("*")):
        if path.suffix not in SOURCES:
            continue
        here = path.parent.relative_to(game).as_posix()
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            there = str(Path(target).parent.as_posix())
            if there != here:
                edges.setdefault((here, there), path.relative_to(src).as_posix())
    return edges


def find_cycle(edges):
    """One cycle as a list of folders [a, b, ..., a], or None."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    state = {}  # 1: on the current path, 2: done
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == 1:
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def problems(src):
    """Every broken rule of the tree under src, one line each."""
    edges = game_edges(src)
    out = []
    cycle = find_cycle(edges)
    if cycle:
        steps = [f"{a} -> {b} ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        out.append("include cycle: " + "; ".join(steps))
    for (a, b), where in sorted(edges.items()):
        if (a == "core" or a.startswith("core/")) and not (b == "core" or b.startswith("core/")):
            out.append(f"game/core includes game/{b} ({where})")
    for path in sorted((src / "engine").rglob("*")):
        if path.suffix in SOURCES and INCLUDE.search(path.read_text(encoding="utf-8", errors="replace")):
            out.append(f"the engine includes the game ({path.relative_to(src).as_posix()})")
    return out


def make_tree(files):
    """A src/ tree in a temporary folder from {relative path: text}."""
    folder = tempfile.TemporaryDirectory()
    src = Path(folder.name) / "src"
    for name, text in files.items():
        path = src / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    (src / "engine").mkdir(parents=True, exist_ok=True)
    return folder, src


class IncludeLayers(unittest.TestCase):
    def test_the_source_tree_imports_downwards(self):
        found = problems(ROOT / "src")
        self.assertEqual(found, [], "\n" + "\n".join(found))

    def test_each_broken_rule_is_named_with_its_files(self):
        cases = [
            ("a cycle through three folders",
             {"game/ui/A.cpp": '#include "game/cards/B.h"\n',
              "game/cards/B.cpp": '#include "game/research/C.h"\n',
              "game/research/C.cpp": '#include "game/ui/Toast.h"\n'},
             ["include cycle: cards -> research (game/cards/B.cpp); research -> ui (game/research/C.cpp); "
              "ui -> cards (game/ui/A.cpp)"]),
            ("a subfolder is a node of its own",
             {"game/ui/home/H.cpp": '#include "game/ui/Kit.h"\n', "game/ui/Kit.cpp": '#include "game/ui/home/H.h"\n'},
             ["include cycle: ui -> ui/home (game/ui/Kit.cpp); ui/home -> ui (game/ui/home/H.cpp)"]),
            ("core reaching up",
             {"game/core/M.cpp": '#include "game/core/S.h"\n#include "game/battle/Common.h"\n'},
             ["game/core includes game/battle (game/core/M.cpp)"]),
            ("the engine reaching into the game",
             {"engine/E.cpp": '#include "engine/F.h"\n  #  include "game/core/M.h"\n'},
             ["the engine includes the game (engine/E.cpp)"]),
            ("downward includes only",
             {"game/ui/A.cpp": '#include "game/battle/B.h"\n#include "game/core/C.h"\n',
              "game/battle/B.cpp": '#include "game/core/C.h"\n#include <game/ui/A.h>\n'},
             []),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                folder, src = make_tree(files)
                with folder:
                    self.assertEqual(problems(src), expected)


if __name__ == "__main__":
    sys.exit(unittest.main())
