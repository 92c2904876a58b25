#!/usr/bin/env python3
"""Kill test: the store survives a kill at any moment with every committed action whole.

    tools/killtest.py [--binary build/ringwarden] [--rounds 50] [--every-write] [--seed 1] [--session full|short]

A returning player's session (Factory purchases, a battle with in-battle purchases, its result and
reward) is played headless through the driver, with a state dump after every action. A reference
run gives the dumps and the final store. Then each round plays the same session from the same start
and ends it early, alternately:
  - at a store write: RINGWARDEN_ABORT_AFTER_WRITES=N ends the game right after write N, as a kill
    would (N drawn at random; --every-write tries every N from 1 to the last write instead);
  - at a random moment: SIGKILL after a random share of the reference run's time.
After each kill the store must open (the game's own read-only `prefs dump`), pass SQLite's integrity
check, hold the currencies and counters of the last dump the game printed or of the next one (an
action is stored whole or not at all; a reported state is never lost), and the game must start on it.
Prints the rounds, the kills at writes and at random moments, and each failure; exits 1 on any.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = "2026/03/02 14:05:09"
# Dump field -> store key, with the value the key has before the session.
FIELDS = {"gold": ("Gold", 100000.0), "gems": ("Gem", 1000), "crystals": ("Crystals", 1000),
          "gamesPlayed": ("GamesPlayed", 0)}
PREPARED = [("Gold", "float", "100000"), ("Gem", "int", "1000"), ("Crystals", "int", "1000"),
            ("tutorialStepReached", "int", "31"), ("FirstData", "int", "1"), ("RemainRetrive", "int", "0")]

SHORT = """wait 0.5
dump -
tap factoryTab
wait 0.5
dump -
tap FactoryView/unlockAtkBtn
frames 2
dump -
tap FactoryView/UpgradeItem:ATK
frames 2
dump -
tap FactoryView/UpgradeItem:ATK
frames 2
dump -
"""
BATTLE = """tap homeTab
wait 0.5
dump -
tap battleButton
frames 30
dump -
tap GameView/UpgradeItem:ATK
frames 2
dump -
until state GAME_OVER 1200
until views.ResultView true 5
dump -
wait 0.5
tap ResultView/claimBtn
until state HOME_MENU 5
wait 1.2
dump -
"""


def env(extra=None):
    e = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    e.pop("RINGWARDEN_ABORT_AFTER_WRITES", None)
    e.update(extra or {})
    return e


class Session:
    def __init__(self, binary, script, seed, work):
        self.binary, self.seed, self.work = binary, seed, work
        self.gradual = gradual_segments(script)
        self.script = os.path.join(work, "session.txt")
        with open(self.script, "w") as f:
            f.write(script + "quit\n")
        self.template = os.path.join(work, "template")
        os.makedirs(self.template)
        for key, kind, value in PREPARED:
            subprocess.run([binary, "--data", self.template, "prefs", "set", key, kind, value],
                           check=True, stdout=subprocess.DEVNULL, env=env())

    def fresh(self, name):
        data = os.path.join(self.work, name)
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(self.template, data)
        return data

    def command(self, data):
        return [self.binary, "--headless", "--data", data, "--seed", str(self.seed), "--utc", CLOCK,
                "--script", self.script]

    def run(self, data, abort_after=None):
        extra = {"RINGWARDEN_ABORT_AFTER_WRITES": str(abort_after)} if abort_after else {}
        r = subprocess.run(self.command(data), capture_output=True, text=True, env=env(extra), timeout=600)
        return r.returncode, dumps_of(r.stdout), r.stderr

    def run_killed(self, data, after_seconds):
        p = subprocess.Popen(self.command(data), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True, env=env())
        time.sleep(after_seconds)
        p.send_signal(signal.SIGKILL)
        out, _ = p.communicate()
        return dumps_of(out)


def dumps_of(stdout):
    dumps = []
    for line in stdout.splitlines():
        try:
            dumps.append(json.loads(line))
        except json.JSONDecodeError:
            break  # a line cut by the kill
    return dumps


def projection(dump):
    return {field: float(dump[field]) for field in FIELDS}


def stored(binary, data):
    """The store as the game reads it, or an error text."""
    r = subprocess.run([binary, "--data", data, "prefs", "dump"], capture_output=True, text=True, env=env())
    if r.returncode != 0:
        return None, f"prefs dump exited {r.returncode}: {r.stderr.strip()[:300]}"
    store = json.loads(r.stdout)
    values = {field: float(store[key]["value"]) if key in store else float(default)
              for field, (key, default) in FIELDS.items()}
    return (store, values), None


def integrity(data):
    path = os.path.join(data, "prefs.sqlite")
    if not os.path.exists(path):
        return None
    # On a copy, so that the check itself cannot change what the game left.
    copy = tempfile.mkdtemp(prefix="rw-kt-check-")
    try:
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(path + suffix):
                shutil.copy(path + suffix, os.path.join(copy, "prefs.sqlite" + suffix))
        db = sqlite3.connect(os.path.join(copy, "prefs.sqlite"))
        result = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        return None if result == "ok" else f"integrity check: {result}"
    except sqlite3.Error as error:
        return f"integrity check: {error}"
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def gradual_segments(script):
    """For each dump, whether the commands leading to it play a battle: there the wallet stores each
    drop as it falls, so a kill may leave any amount between the two reported ones."""
    flags, battle = [], False
    for line in script.splitlines():
        if line.startswith("until state GAME_OVER"):
            battle = True
        if line == "dump -":
            flags.append(battle)
            battle = False
    return flags


def judge(values, before, after, gradual):
    """What is wrong with the stored values after a kill between two reported states, or None."""
    if gradual:
        if any(not min(before[f], after[f]) <= values[f] <= max(before[f], after[f]) for f in values):
            return f"store {values} lies outside the battle's reported states {before} .. {after}"
        return None
    if values != before and values != after:
        return f"store {values} is neither the last reported state {before} nor the next {after}"
    return None


def check(session, data, printed, reference, what):
    """Failures of one killed run: printed are the dumps it wrote before the kill."""
    failures = []
    for i, dump in enumerate(printed):
        if i < len(reference) and projection(dump) != projection(reference[i]):
            failures.append(f"{what}: dump {i + 1} differs from the reference run (not deterministic)")
            return failures
    problem = integrity(data)
    if problem:
        failures.append(f"{what}: {problem}")
    result, problem = stored(session.binary, data)
    if problem:
        failures.append(f"{what}: {problem}")
        return failures
    _, values = result
    k = len(printed)
    before = projection(reference[k - 1]) if k else {f: float(d) for f, (_, d) in FIELDS.items()}
    after = projection(reference[k]) if k < len(reference) else before
    problem = judge(values, before, after, k < len(reference) and session.gradual[k])
    if problem:
        failures.append(f"{what}: {problem}")
    r = subprocess.run([session.binary, "--headless", "--data", data, "--frames", "5"],
                       capture_output=True, text=True, env=env(), timeout=120)
    if r.returncode != 0:
        failures.append(f"{what}: the game does not start on the store (exit {r.returncode}): {r.stderr.strip()[:300]}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "ringwarden"))
    parser.add_argument("--rounds", type=int, default=50)
    parser.add_argument("--every-write", action="store_true", help="kill after every write in turn")
    parser.add_argument("--seed", type=int, default=1, help="the game's seed and the kill points' seed")
    parser.add_argument("--session", choices=["full", "short"], default="full",
                        help="short: the Factory purchases only (the suite's quick run)")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    script = SHORT + (BATTLE if args.session == "full" else "")

    with tempfile.TemporaryDirectory(prefix="rw-killtest-") as work:
        session = Session(os.path.abspath(args.binary), script, args.seed, work)
        data = session.fresh("reference")
        started = time.monotonic()
        code, reference, err = session.run(data)
        duration = time.monotonic() - started
        expected = script.count("dump -")
        if code != 0 or len(reference) != expected:
            print(f"killtest: the reference session failed (exit {code}, {len(reference)} of {expected} dumps)\n{err[-2000:]}")
            return 1
        final, problem = stored(session.binary, data)
        if problem:
            print(f"killtest: the reference store cannot be read: {problem}")
            return 1
        final_store = final[0]

        # How many writes the session makes: the first N whose abort leaves the finished session's store.
        def write_kill(n):
            d = session.fresh(f"write-{n}")
            code, printed, err = session.run(d, abort_after=n)
            if code != 0:
                return [f"abort after write {n}: exit {code}: {err.strip()[-300:]}"], False
            res, _ = stored(session.binary, d)
            done = len(printed) == expected and res is not None and res[0] == final_store
            failures = check(session, d, printed, reference, f"abort after write {n}")
            shutil.rmtree(d, ignore_errors=True)
            return failures, done

        failures, failed_rounds, at_writes, at_moments, total_writes = [], 0, 0, 0, None
        if args.every_write:
            # A kill after the last write leaves what the finished session leaves; so may a kill after
            # a write that only repeats a stored value. Ten such in a row end the search.
            n, streak = 1, 0
            while streak < 10 and n <= 100000:
                f, done = write_kill(n)
                failures += f
                failed_rounds += bool(f)
                at_writes += 1
                streak = streak + 1 if done else 0
                if not done:
                    total_writes = n + 1
                n += 1
        else:
            for round_number in range(args.rounds):
                if round_number % 2 == 0:
                    # Write numbers up to a little past the session's end, found as the rounds go.
                    bound = total_writes or 400
                    n = rng.randint(1, bound)
                    f, done = write_kill(n)
                    if done and (total_writes is None or n < total_writes):
                        total_writes = n
                    failures += f
                    failed_rounds += bool(f)
                    at_writes += 1
                else:
                    d = session.fresh(f"moment-{round_number}")
                    after = rng.uniform(0, duration)
                    printed = session.run_killed(d, after)
                    f = check(session, d, printed, reference, f"SIGKILL at {after:.2f} s")
                    failures += f
                    failed_rounds += bool(f)
                    shutil.rmtree(d, ignore_errors=True)
                    at_moments += 1

    if args.every_write:
        writes = f"{total_writes} writes in the session, each tried"
    else:
        writes = f"the session's writes end by write {total_writes}" if total_writes else "no kill point past the last write"
    print(f"killtest: {at_writes + at_moments} rounds ({at_writes} at a store write, {at_moments} at a random "
          f"moment of a {duration:.1f} s session; {writes}): {failed_rounds} failed")
    for failure in failures[:20]:
        print("  " + failure)
    print(f"{at_writes + at_moments - failed_rounds} passed, {failed_rounds} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
