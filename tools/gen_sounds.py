#!/usr/bin/env python3
"""Generates the game's sounds into assets/Sounds/: one short effect per AudioManager source, a
calm music loop for home and a driving one for the battle. Everything is synthesised from tones, sweeps and filtered noise with fixed random
seeds, so running it again gives byte-identical files. Standard library only.

    python3 tools/gen_sounds.py [--out DIR]
"""

import argparse
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.8  # headroom below full scale, so overlapping effects do not clip at once


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def osc(kind, phase):
    """One sample of a waveform at phase (in cycles)."""
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        # A softened square: a few odd harmonics, less harsh than a hard edge.
        return sum(math.sin(2 * math.pi * p * h) / h for h in (1, 3, 5, 7)) * 0.9
    if kind == "tri":
        return 4 * abs(p - 0.5) - 1
    raise ValueError(kind)


def tone(freq, seconds, kind="sine", decay=0.0, attack=0.004, end_freq=None, vibrato=0.0):
    """A tone with a short attack and an exponential decay (decay per second); end_freq sweeps the
    pitch exponentially; vibrato is the depth in semitones at 5.5 Hz."""
    n = samples(seconds)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if end_freq is None else freq * (end_freq / freq) ** (i / max(n - 1, 1))
        if vibrato:
            f *= 2 ** (vibrato * math.sin(2 * math.pi * 5.5 * t) / 12)
        phase += f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-decay * t)
        # A short release so no tone ends on a click.
        tail = (n - i) / RATE
        if tail < 0.005:
            env *= tail / 0.005
        out.append(osc(kind, phase) * env)
    return out


def noise(seconds, rng, cutoff=4000.0, highpass=0.0, decay=0.0, attack=0.002, swell=None):
    """Low-passed (and optionally high-passed) white noise with an envelope; swell=(rise, fall)
    seconds shapes a whoosh instead of a decay."""
    n = samples(seconds)
    a_lp = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    a_hp = 1 - math.exp(-2 * math.pi * highpass / RATE) if highpass else 0.0
    lp = hp = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1, 1)
        lp += a_lp * (x - lp)
        y = lp
        if highpass:
            hp += a_hp * (lp - hp)
            y = lp - hp
        if swell:
            rise, fall = swell
            env = t / rise if t < rise else max(0.0, 1 - (t - rise) / fall)
        else:
            env = min(1.0, t / attack) * math.exp(-decay * t)
        tail = (n - i) / RATE
        if tail < 0.005:
            env *= tail / 0.005
        out.append(y * env)
    return out


def mix(length_seconds, *parts):
    """parts: (start seconds, gain, samples)."""
    out = [0.0] * samples(length_seconds)
    for start, gain, data in parts:
        s = samples(start)
        for i, v in enumerate(data):
            if s + i < len(out):
                out[s + i] += v * gain
    return out


def normalise(data, peak=PEAK):
    top = max((abs(v) for v in data), default=0.0)
    if top == 0:
        return data
    return [v * peak / top for v in data]


def write_wav(path, data):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in data)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def note(name):
    """Frequency of a note such as "A4" or "C#5"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + (octave - 4) * 12) / 12)


# --- the effects -------------------------------------------------------------------------------

def btn_click():
    rng = random.Random(1)
    return mix(0.05,
               (0, 1.0, tone(1800, 0.04, decay=120, attack=0.001)),
               (0, 0.35, noise(0.015, rng, cutoff=6000, decay=300, attack=0.0005)))


def tick():
    return mix(0.07,
               (0, 1.0, tone(900, 0.06, decay=90, attack=0.001)),
               (0, 0.4, tone(2700, 0.03, decay=160, attack=0.001)))


def turret_shot():
    rng = random.Random(2)
    return mix(0.16,
               (0, 1.0, tone(900, 0.15, kind="square", decay=18, attack=0.001, end_freq=240)),
               (0, 0.6, noise(0.05, rng, cutoff=5000, decay=70, attack=0.0005)))


def enemy_death():
    rng = random.Random(3)
    return mix(0.42,
               (0, 1.0, noise(0.4, rng, cutoff=1800, decay=9, attack=0.001)),
               (0, 0.9, tone(320, 0.3, decay=10, attack=0.001, end_freq=55)))


def enemy_appear():
    return mix(0.36,
               (0, 1.0, tone(200, 0.35, kind="tri", decay=3, attack=0.03, end_freq=700, vibrato=0.6)))


def sword_attack():
    rng = random.Random(4)
    return mix(0.24,
               (0, 1.0, noise(0.2, rng, cutoff=5000, highpass=900, swell=(0.06, 0.14))),
               (0.05, 0.25, tone(2500, 0.15, decay=30, attack=0.001)),
               (0.05, 0.15, tone(3710, 0.12, decay=40, attack=0.001)))


def upgrade():
    parts = []
    for k, n in enumerate(("C5", "E5", "G5", "C6")):
        parts.append((0.075 * k, 1.0, tone(note(n), 0.2, kind="tri", decay=12, attack=0.003)))
    return mix(0.45, *parts)


def flying_coin():
    return mix(0.3,
               (0, 0.8, tone(note("B5"), 0.08, kind="square", decay=4, attack=0.001)),
               (0.07, 1.0, tone(note("E6"), 0.22, kind="square", decay=14, attack=0.001)))


def bell(freq, seconds, decay):
    # Inharmonic partials make it ring like metal rather than beep.
    return mix(seconds,
               (0, 1.0, tone(freq, seconds, decay=decay, attack=0.001)),
               (0, 0.45, tone(freq * 2.76, seconds, decay=decay * 1.8, attack=0.001)),
               (0, 0.2, tone(freq * 5.4, seconds, decay=decay * 3, attack=0.001)))


def gold_reward():
    rng = random.Random(5)
    parts = [(0, 0.25, noise(0.08, rng, cutoff=8000, highpass=3000, decay=40))]
    for k, n in enumerate(("E6", "G#6", "B6", "E7")):
        parts.append((0.06 * k, 0.7, bell(note(n), 0.45, 9)))
    parts.append((0.3, 0.5, bell(note("B6"), 0.35, 12)))
    return mix(0.72, *parts)


def reward_popup():
    rng = random.Random(6)
    parts = [(0, 0.7, noise(0.25, rng, cutoff=3000, highpass=400, swell=(0.18, 0.07)))]
    for n in ("C5", "E5", "G5"):
        parts.append((0.18, 0.45, tone(note(n), 0.32, kind="tri", decay=6, attack=0.01)))
    parts.append((0.18, 0.5, bell(note("C7"), 0.3, 10)))
    return mix(0.52, *parts)


def game_over():
    parts = []
    notes = (("G4", 0.0, 0.24), ("F#4", 0.26, 0.24), ("F4", 0.52, 0.24), ("E4", 0.78, 0.3))
    for n, start, length in notes:
        vib = 0.35 if n == "E4" else 0.0
        parts.append((start, 1.0, tone(note(n), length, kind="tri", decay=2.5, attack=0.015, vibrato=vib)))
        parts.append((start, 0.35, tone(note(n) / 2, length, kind="sine", decay=2.5, attack=0.015)))
    return mix(1.1, *parts)


# --- the music ---------------------------------------------------------------------------------

def music_loop():
    """Eight seconds, four chords of two seconds each: a soft pad with a slow plucked arpeggio.
    Notes that ring past the end wrap round to the start, so the loop has no seam."""
    chords = (("A3", "C4", "E4"), ("F3", "A3", "C4"), ("C3", "E3", "G3"), ("G3", "B3", "D4"))
    bar = 2.0
    length = samples(bar * len(chords))
    out = [0.0] * length

    def add(start_seconds, gain, data):
        s = samples(start_seconds)
        for i, v in enumerate(data):
            out[(s + i) % length] += v * gain

    for k, chord in enumerate(chords):
        start = k * bar
        for n in chord:
            pad = tone(note(n), bar + 0.6, kind="sine", decay=0.35, attack=0.5)
            # A slow fade-out over the last 0.6 s overlaps the next chord's swell.
            fade = samples(0.6)
            for i in range(fade):
                pad[-fade + i] *= 1 - i / fade
            add(start, 0.22, pad)
        bass = tone(note(chord[0]) / 2, bar, kind="sine", decay=0.8, attack=0.05)
        add(start, 0.3, bass)
        pattern = (chord[0], chord[1], chord[2], chord[1])
        for j, n in enumerate(pattern):
            f = note(n) * 2
            add(start + j * bar / 4, 0.16, tone(f, 0.9, kind="tri", decay=4.5, attack=0.004))
    return normalise(out, 0.6)


def kick(rng):
    return mix(0.3,
               (0, 1.0, tone(150, 0.28, decay=14, attack=0.001, end_freq=42)),
               (0, 0.25, noise(0.02, rng, cutoff=3000, decay=200, attack=0.0005)))


def snare(rng):
    return mix(0.22,
               (0, 0.7, noise(0.2, rng, cutoff=6000, highpass=1200, decay=22, attack=0.001)),
               (0, 0.4, tone(190, 0.12, kind="tri", decay=30, attack=0.001)))


def hat(rng):
    return noise(0.05, rng, cutoff=9000, highpass=6000, decay=80, attack=0.0005)


def battle_music():
    """Sixteen seconds at 120 beats a minute in A minor: drums, a pulsing bass, an arpeggio and a
    short lead phrase every other bar. Notes ringing past the end wrap round, so the loop has no
    seam."""
    rng = random.Random(9)
    beat = 0.5
    bars = (("A2", ("A3", "C4", "E4")), ("F2", ("F3", "A3", "C4")), ("G2", ("G3", "B3", "D4")),
            ("E2", ("E3", "G#3", "B3")))
    length = samples(beat * 4 * len(bars) * 2)
    out = [0.0] * length
    k, sn, hh = kick(rng), snare(rng), hat(rng)

    def add(start_seconds, gain, data):
        s = samples(start_seconds)
        for i, v in enumerate(data):
            out[(s + i) % length] += v * gain

    lead = ("E5", "D5", "C5", "B4", "C5", "E5", "A5", "G5")
    for rep in range(2):
        for b, (root, chord) in enumerate(bars):
            bar_start = (rep * len(bars) + b) * beat * 4
            for q in range(4):
                t = bar_start + q * beat
                add(t, 0.9 if q % 2 == 0 else 0.0, k)
                if q % 2 == 1:
                    add(t, 0.55, sn)
                add(t, 0.18, hh)
                add(t + beat / 2, 0.12, hh)
                # The bass pulses in eighths.
                for e in range(2):
                    add(t + e * beat / 2, 0.42, tone(note(root), beat / 2 - 0.02, kind="square", decay=6, attack=0.004))
            for j in range(8):
                n = chord[j % 3] if j % 4 != 3 else chord[1]
                add(bar_start + j * beat / 2, 0.14, tone(note(n) * 2, 0.35, kind="tri", decay=7, attack=0.004))
            if b % 2 == 1:
                phrase = lead[:4] if rep == 0 else lead[4:]
                for j, n in enumerate(phrase):
                    add(bar_start + j * beat, 0.2, tone(note(n), beat * 0.9, kind="tri", decay=2.5, attack=0.01, vibrato=0.15))
    return normalise(out, 0.75)


SOUNDS = {
    "btnClickSfx": btn_click,
    "tickSfx": tick,
    "turretShotSfx": turret_shot,
    "enemyDeathSfx": enemy_death,
    "enemyAppearSfx": enemy_appear,
    "swordAtkSfx": sword_attack,
    "upgradeSfx": upgrade,
    "flyingCoinSfx": flying_coin,
    "goldRWSfx": gold_reward,
    "rwPopupSfx": reward_popup,
    "gameOverSfx": game_over,
    "backgroundMusic": music_loop,
    "battleMusic": battle_music,
}


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the game's sounds as 16-bit mono WAV files.")
    parser.add_argument("--out", type=Path, default=Path(__file__).resolve().parent.parent / "assets" / "Sounds",
                        help="output folder (default: assets/Sounds)")
    args = parser.parse_args(argv)
    try:
        args.out.mkdir(parents=True, exist_ok=True)
        for name, make in SOUNDS.items():
            data = make()
            if not name.endswith("Music"):
                data = normalise(data)
            path = args.out / (name + ".wav")
            write_wav(path, data)
            print(f"{path}: {len(data) / RATE:.2f} s, {path.stat().st_size} bytes")
    except OSError as e:
        print(f"gen_sounds: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
