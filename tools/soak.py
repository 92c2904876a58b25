#!/usr/bin/env python3
"""Soak: battle after battle at the game's top speed under the sanitizer build, memory sampled.

    tools/soak.py [--binary build-asan/ringwarden] [--minutes 60] [--sample 10] [--max-growth-mb 64]

A returning player's data folder (tutorial done, no revives, every game-speed research level) is
played through the driver on standard input: start a battle, raise the speed to its top, play to the
turret's fall, take the result, back home, again. The game's resident memory is read from /proc
every --sample seconds. Prints the start, peak and end figures and the battles played; exits 1 when
the game fails (a sanitizer report, a driver failure, an exit before the end) or when its memory at
the end is more than --max-growth-mb above the figure after the first battle.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = "2026/03/02 14:05:09"
PREPARED = [
    ("tutorialStepReached", "int", "31"),
    ("RemainRetrive", "int", "0"),
    ("FirstData", "int", "1"),
    ("LAB_GAME_SPEED", "int", "50"),
]


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


class Game:
    """The game with its driver on a pipe; dump lines are read back as JSON."""

    def __init__(self, binary, data, seed):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   # A small quarantine: the sanitizer otherwise holds up to 256 MB of freed memory,
                   # which would read as growth.
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data", data, "--seed", str(seed), "--utc", CLOCK, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr, text=True, env=env)

    def send(self, *lines):
        self.proc.stdin.write("".join(line + "\n" for line in lines))
        self.proc.stdin.flush()

    def dump(self):
        self.send("dump -")
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended during the soak")
        return json.loads(line)

    def error_text(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")[-4000:]


def prepare(binary, data):
    for key, kind, value in PREPARED:
        subprocess.run([binary, "--data", data, "prefs", "set", key, kind, value], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))


def battle(game):
    """One battle from home to home at the top speed. Returns the top speed reached."""
    game.send("wait 0.5", "tap battleButton", "frames 30")
    state = game.dump()
    if state.get("state") != "PLAYING":
        raise RuntimeError(f"the battle did not start: state {state.get('state')}")
    speeds = [state["gameSpeed"]]
    # The speed button steps through the speeds the research allows and wraps to the first.
    for _ in range(8):
        game.send("tap gameSpeedBtn", "frames 2")
        speeds.append(game.dump()["gameSpeed"])
        if speeds[-1] < speeds[-2]:
            break
    top = max(speeds)
    for _ in range(8):
        if speeds[-1] == top:
            break
        game.send("tap gameSpeedBtn", "frames 2")
        speeds.append(game.dump()["gameSpeed"])
    game.send("until state GAME_OVER 36000", "until views.ResultView true 30", "wait 0.5",
              "tap ResultView/claimBtn", "until state HOME_MENU 30", "wait 1.2")
    state = game.dump()
    if state.get("state") != "HOME_MENU":
        raise RuntimeError(f"the battle did not end at home: state {state.get('state')}")
    return top


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build-asan", "ringwarden"))
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--sample", type=float, default=10, help="seconds between memory samples")
    parser.add_argument("--max-growth-mb", type=float, default=64)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="rw-soak-") as data:
        prepare(args.binary, data)
        game = Game(args.binary, data, args.seed)
        samples = []  # (seconds since start, KiB)
        stop = threading.Event()

        def sampler():
            while not stop.is_set():
                kib = rss_kib(game.proc.pid)
                if kib is not None:
                    samples.append((time.monotonic() - started, kib))
                stop.wait(args.sample)

        started = time.monotonic()
        thread = threading.Thread(target=sampler, daemon=True)
        thread.start()
        battles, top, failure = 0, 0, None
        after_first = None
        deadline = started + args.minutes * 60
        try:
            while time.monotonic() < deadline:
                top = max(top, battle(game))
                battles += 1
                if after_first is None:
                    after_first = rss_kib(game.proc.pid)
                    print(f"soak: first battle done at {time.monotonic() - started:.0f} s, top speed x{top:g}, "
                          f"{after_first / 1024:.1f} MB", flush=True)
            end_kib = rss_kib(game.proc.pid)
            game.send("quit")
            game.proc.stdin.close()
            code = game.proc.wait(timeout=120)
            if code != 0:
                failure = f"the game exited with {code}"
        except (RuntimeError, BrokenPipeError, json.JSONDecodeError, subprocess.TimeoutExpired) as error:
            failure = str(error)
            end_kib = samples[-1][1] if samples else None
            game.proc.kill()
            game.proc.wait()
        stop.set()
        thread.join()

    if not samples:
        print("soak: no memory sample was taken")
        return 1
    start_kib = samples[0][1]
    peak_t, peak_kib = max(samples, key=lambda s: s[1])
    end_kib = end_kib or samples[-1][1]
    print(f"soak: {battles} battles in {(time.monotonic() - started) / 60:.1f} min at top speed x{top:g}; "
          f"memory start {start_kib / 1024:.1f} MB, peak {peak_kib / 1024:.1f} MB (at {peak_t:.0f} s), "
          f"end {end_kib / 1024:.1f} MB; {len(samples)} samples")
    if failure:
        print(f"soak: FAILED: {failure}\n{game.error_text()}")
        return 1
    if after_first is not None and end_kib - after_first > args.max_growth_mb * 1024:
        print(f"soak: FAILED: memory grew {(end_kib - after_first) / 1024:.1f} MB after the first battle")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
