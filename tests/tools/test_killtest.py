#!/usr/bin/env python3
"""The kill test's own judgement: what it accepts as a store left by a kill, and how it reads the
game's output. (The suite's Tools.killtest runs the tool against the game.)"""
import importlib.util
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader_spec = importlib.util.spec_from_file_location("killtest", os.path.join(ROOT, "tools", "killtest.py"))
killtest = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(killtest)


class Judge(unittest.TestCase):
    BEFORE = {"gold": 100.0, "crystals": 10.0}
    AFTER = {"gold": 70.0, "crystals": 15.0}

    def test_an_action_is_stored_whole_or_not_at_all(self):
        cases = [
            ({"gold": 100.0, "crystals": 10.0}, True),   # before the action
            ({"gold": 70.0, "crystals": 15.0}, True),    # after it
            ({"gold": 70.0, "crystals": 10.0}, False),   # paid, goods lost
            ({"gold": 100.0, "crystals": 15.0}, False),  # goods without the price
            ({"gold": 90.0, "crystals": 12.0}, False),   # between, in one action
        ]
        for values, ok in cases:
            with self.subTest(values=values):
                self.assertEqual(killtest.judge(values, self.BEFORE, self.AFTER, gradual=False) is None, ok)

    def test_a_battle_may_stop_between_its_reported_states_but_never_outside(self):
        self.assertIsNone(killtest.judge({"gold": 90.0, "crystals": 12.0}, self.BEFORE, self.AFTER, gradual=True))
        self.assertIsNotNone(killtest.judge({"gold": 60.0, "crystals": 12.0}, self.BEFORE, self.AFTER, gradual=True))
        self.assertIsNotNone(killtest.judge({"gold": 90.0, "crystals": 9.0}, self.BEFORE, self.AFTER, gradual=True))

    def test_only_the_battle_segment_is_gradual(self):
        script = "dump -\ntap battleButton\ndump -\nuntil state GAME_OVER 1200\nwait 1\ndump -\ntap x\ndump -\n"
        self.assertEqual(killtest.gradual_segments(script), [False, False, True, False])
        self.assertEqual(killtest.gradual_segments(killtest.SHORT + killtest.BATTLE).count(True), 1)

    def test_a_dump_line_cut_by_the_kill_ends_the_reported_states(self):
        self.assertEqual(killtest.dumps_of('{"gold": 1}\n{"gold": 2}\n{"go'), [{"gold": 1}, {"gold": 2}])
        self.assertEqual(killtest.dumps_of(""), [])


if __name__ == "__main__":
    unittest.main()
