#!/usr/bin/env python3
"""Synthesizes Cubewell's sound effects and music tracks into 16-bit mono WAV files.

    tools/soundgen/soundgen.py [--out DIR] [--only NAME ...] [--list]

Writes DIR/<Effect>.wav for every effect of the catalogue (src/audio/AudioResources.cpp) and
DIR/Music/<Track>.wav for the three music tracks; DIR defaults to data/Sound of the repository.
Everything is made from sines, plucked strings and filtered noise with a seeded random
generator, so a run always writes the same bytes. Only the Python standard library is used.

Every sound starts and ends on silence (short fades), effects peak at -3 dBFS or less and the
music sits some 14 dB lower, so effects stay clear over it.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi

# Loudness after levelling: effects by their loudest 50 ms, music by its whole length; each
# also kept under a peak limit. The music sits about 14 dB under the effects.
EFFECT_LEVEL = (lambda s: loudest_window_rms(s), -13.0, -3.0)
MUSIC_LEVEL = (lambda s: overall_rms(s), -27.0, -9.0)


# ---------------------------------------------------------------------------------------------
# Building blocks. A sound is a Python list of floats at RATE.


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    """Adds src into dst starting at a time; dst grows when src runs past its end."""
    start = int(round(at_seconds * RATE))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def note_freq(name):
    """'A4' -> 440 Hz; sharps with '#', flats with 'b'."""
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
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(n, attack, decay_tau=None, release=0.01, sustain_until=None):
    """Attack ramp (seconds), then exponential decay with time constant decay_tau (None: hold),
    and a release ramp over the last `release` seconds that ends exactly at zero."""
    out = [0.0] * n
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        t = i / RATE
        if i < a:
            g = 0.5 - 0.5 * math.cos(math.pi * i / a)  # raised-cosine attack: no corner
        else:
            g = 1.0
            if decay_tau is not None:
                td = t - a / RATE
                if sustain_until is not None:
                    td = max(0.0, t - sustain_until)
                g = math.exp(-td / decay_tau)
        if i >= n - r:
            g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / r)
        out[i] = g
    return out


def tone(seconds, freq, partials=((1, 1.0),), attack=0.005, decay=0.3, release=0.02,
         glide_to=None, vibrato=(0.0, 0.0), detune=0.0, sustain_until=None):
    """A sum of sine partials (multiple, amplitude) with an envelope; the pitch may glide
    exponentially to glide_to over the sound and wobble by (rate Hz, depth in semitones)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release, sustain_until)
    out = [0.0] * n
    phases = [0.0] * len(partials)
    vib_rate, vib_depth = vibrato
    ratio = (glide_to / freq) if glide_to else 1.0
    for i in range(n):
        t = i / RATE
        f = freq * (ratio ** (i / n)) if glide_to else freq
        if vib_depth:
            f *= 2.0 ** (vib_depth * math.sin(TAU * vib_rate * t) / 12.0)
        s = 0.0
        for k, (mult, amp) in enumerate(partials):
            phases[k] += TAU * f * mult * (1.0 + detune * k) / RATE
            s += amp * math.sin(phases[k])
        out[i] = s * env[i]
    return out


def bell(seconds, freq, brightness=1.0, decay=0.8, attack=0.002):
    """FM bell: carrier at freq, modulator at 3.5 x freq, index falling with the sound."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, 0.03)
    out = [0.0] * n
    pc = pm = 0.0
    for i in range(n):
        t = i / RATE
        index = brightness * 2.2 * math.exp(-t / (decay * 0.5))
        pm += TAU * freq * 3.5 / RATE
        pc += TAU * freq / RATE
        out[i] = math.sin(pc + index * math.sin(pm)) * env[i]
    return out


def epiano(seconds, freq, decay=1.2):
    """Soft electric-piano: FM with a 1:1 ratio and a gently falling index."""
    n = int(seconds * RATE)
    env = envelope(n, 0.004, decay, 0.05)
    out = [0.0] * n
    pc = pm = 0.0
    for i in range(n):
        t = i / RATE
        index = 1.1 * math.exp(-t / 0.35) + 0.15
        pm += TAU * freq / RATE
        pc += TAU * freq / RATE
        out[i] = math.sin(pc + index * math.sin(pm)) * env[i]
    return out


def pluck(seconds, freq, rng, damping=0.996, brightness=0.5):
    """Karplus-Strong plucked string with a softened excitation."""
    n = int(seconds * RATE)
    period = max(2, int(RATE / freq))
    # Low-passed noise burst as the excitation, so the attack is round, not scratchy.
    line = []
    prev = 0.0
    for _ in range(period):
        prev += brightness * (rng.uniform(-1.0, 1.0) - prev)
        line.append(prev)
    out = [0.0] * n
    idx = 0
    for i in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = damping * 0.5 * (cur + nxt)
        out[i] = cur
        idx = (idx + 1) % period
    env = envelope(n, 0.003, None, 0.03)
    return [v * e for v, e in zip(out, env)]


def noise(seconds, rng, attack=0.002, decay=0.1, release=0.01, lowpass=None, highpass=None,
          sweep=None, q=0.0):
    """White noise through optional one-pole filters, or a band-pass whose centre sweeps
    (sweep = (from Hz, to Hz)) with resonance q in [0, 1)."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, release)
    out = [0.0] * n
    lp = hp_prev_in = hp_out = 0.0
    low = band = 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        if sweep:
            fc = sweep[0] * (sweep[1] / sweep[0]) ** (i / n)
            f = 2.0 * math.sin(math.pi * min(fc, RATE / 6) / RATE)
            damp = 2.0 * (1.0 - q)
            high = x - low - damp * band
            band += f * high
            low += f * band
            x = band
        if lowpass:
            a = 1.0 - math.exp(-TAU * lowpass / RATE)
            lp += a * (x - lp)
            x = lp
        if highpass:
            a = math.exp(-TAU * highpass / RATE)
            hp_out = a * (hp_out + x - hp_prev_in)
            hp_prev_in = x
            x = hp_out
        out[i] = x * env[i]
    return out


def lowpass(samples, cutoff, order=1):
    """One-pole low-pass filters in series (6 dB per octave each)."""
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    out = samples
    for _ in range(order):
        y = 0.0
        filtered = []
        for x in out:
            y += a * (x - y)
            filtered.append(y)
        out = filtered
    return out


def soft_square(seconds, freq, harmonics=5, **kw):
    """Odd harmonics falling off faster than a square's: a buzzy but round tone."""
    partials = tuple((2 * k + 1, 1.0 / (2 * k + 1) ** 1.6) for k in range(harmonics))
    return tone(seconds, freq, partials, **kw)


def loudest_window_rms(samples, window=0.05):
    """RMS of the loudest `window`-second stretch: how loud a short sound feels."""
    n = max(1, int(window * RATE))
    if len(samples) <= n:
        return math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))
    acc = sum(v * v for v in samples[:n])
    best = acc
    for i in range(n, len(samples)):
        acc += samples[i] * samples[i] - samples[i - n] * samples[i - n]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / n)


def finish(samples, level, fade_in=0.002, fade_out=0.02):
    """Removes DC, fades both ends to exact silence and sets the loudness: `level` is
    (loudness measure, target dBFS, peak limit dBFS)."""
    if not samples:
        return samples
    # DC blocker.
    out = []
    x1 = y1 = 0.0
    for x in samples:
        y = x - x1 + 0.9995 * y1
        x1, y1 = x, y
        out.append(y)
    n = len(out)
    fi = max(1, int(fade_in * RATE))
    fo = max(1, int(fade_out * RATE))
    for i in range(min(fi, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    out[0] = 0.0
    out[-1] = 0.0
    measure, target_db, peak_db = level
    loud = measure(out) or 1.0
    top = max(abs(v) for v in out) or 1.0
    gain = min(10 ** (target_db / 20) / loud, 10 ** (peak_db / 20) / top)
    return [v * gain for v in out]


def overall_rms(samples):
    return math.sqrt(sum(v * v for v in samples) / max(1, len(samples)))


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def rms_dbfs(samples):
    if not samples:
        return float("-inf")
    r = math.sqrt(sum(v * v for v in samples) / len(samples))
    return 20.0 * math.log10(r) if r > 0 else float("-inf")


# ---------------------------------------------------------------------------------------------
# Effects. Each function returns the raw sound; finish() levels it.


def fx_multiplier(rng):
    # A quick upward run of bells into a bright chord: the "X" over the well.
    out = silence(0.9)
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        mix_into(out, bell(0.75 - 0.06 * k, note_freq(name), 0.9, 0.35), 0.045 * k, 0.5)
    mix_into(out, tone(0.6, note_freq("G6"), ((1, 1.0), (2, 0.2)), 0.01, 0.18), 0.18, 0.18)
    return out


def fx_planet_bought(rng):
    # A small fanfare: rising arpeggio, then a warm held major chord with a shimmer on top.
    out = silence(1.9)
    for k, name in enumerate(("C4", "E4", "G4", "C5")):
        mix_into(out, epiano(0.5, note_freq(name), 0.5), 0.11 * k, 0.45)
    for name in ("C4", "E4", "G4", "C5", "E5"):
        mix_into(out, tone(1.4, note_freq(name), ((1, 1.0), (2, 0.3), (3, 0.12)), 0.03, 0.55,
                           0.25, vibrato=(5.0, 0.06)), 0.46, 0.22)
    for k in range(6):
        mix_into(out, bell(0.5, note_freq("C7") * (1 + 0.5 * (k % 2)), 0.5, 0.18),
                 0.5 + 0.1 * k, 0.06)
    return out


def fx_layer_clear(rng):
    # Rising shimmer: a gliding chord of sines over a band of noise sweeping up.
    out = silence(0.6)
    for mult, amp in ((1.0, 1.0), (1.5, 0.6), (2.0, 0.45), (3.0, 0.2)):
        mix_into(out, tone(0.55, 520 * mult, ((1, 1.0),), 0.02, 0.22, 0.08,
                           glide_to=1250 * mult, vibrato=(11.0, 0.15)), 0.0, 0.35 * amp)
    mix_into(out, noise(0.5, rng, 0.03, 0.18, 0.08, sweep=(900, 6000), q=0.7), 0.0, 0.5)
    return out


def fx_explosion(rng):
    # Deep boom: a falling sub tone, a dull noise burst and a low rumble tail.
    out = silence(1.3)
    mix_into(out, tone(1.1, 95, ((1, 1.0), (2, 0.25)), 0.004, 0.28, 0.1, glide_to=32), 0.0, 1.0)
    mix_into(out, lowpass(noise(0.35, rng, 0.002, 0.06, 0.05), 1400, 2), 0.0, 1.2)
    mix_into(out, lowpass(noise(1.25, rng, 0.02, 0.4, 0.2), 160, 3), 0.0, 6.0)
    return lowpass(out, 3000, 2)


def fx_magnet(rng):
    # A wobbling hum that rises: the magnet lifting the top cubes.
    raw = soft_square(0.9, 110, 6, attack=0.06, decay=None, release=0.2, glide_to=220,
                      vibrato=(7.0, 0.35))
    return lowpass(raw, 1200)


def fx_star(rng):
    out = silence(0.6)
    mix_into(out, bell(0.45, note_freq("E6"), 0.7, 0.14), 0.0, 0.5)
    mix_into(out, bell(0.45, note_freq("B6"), 0.7, 0.14), 0.09, 0.4)
    return out


def fx_whoosh(rng):
    # Air rushing past: a resonant band of noise sweeping up, softened at the top.
    return lowpass(noise(0.5, rng, 0.12, None, 0.3, sweep=(250, 2600), q=0.85), 3000)


def fx_land(rng):
    # Wooden thud: a short falling body tone, two woody resonances and a soft contact tick.
    out = silence(0.28)
    mix_into(out, tone(0.26, 170, ((1, 1.0), (2.0, 0.15)), 0.002, 0.05, 0.03, glide_to=105),
             0.0, 1.0)
    mix_into(out, tone(0.12, 430, ((1, 1.0),), 0.001, 0.02, 0.02), 0.0, 0.35)
    mix_into(out, tone(0.08, 1010, ((1, 1.0),), 0.001, 0.01, 0.02), 0.0, 0.15)
    mix_into(out, noise(0.04, rng, 0.001, 0.006, 0.01, lowpass=2500), 0.0, 0.4)
    return out


def fx_tick(rng):
    out = silence(0.08)
    mix_into(out, tone(0.07, 1800, ((1, 1.0), (1.73, 0.5)), 0.001, 0.012, 0.02), 0.0, 1.0)
    return out


def fx_refuse(rng):
    # Low buzz, twice, the second lower: "no".
    out = silence(0.42)
    mix_into(out, soft_square(0.16, 150, 7, attack=0.008, decay=None, release=0.04), 0.0, 0.6)
    mix_into(out, soft_square(0.2, 112, 7, attack=0.008, decay=None, release=0.06), 0.2, 0.6)
    return lowpass(out, 1500)


def fx_click(rng):
    # Crisp button click: a short high blip on a tiny noise transient.
    out = silence(0.06)
    mix_into(out, tone(0.04, 2300, ((1, 1.0), (2.1, 0.3)), 0.0008, 0.008, 0.01), 0.0, 0.8)
    mix_into(out, noise(0.012, rng, 0.0005, 0.003, 0.004, highpass=2000), 0.0, 0.6)
    return out


def fx_pop(rng):
    return tone(0.13, 320, ((1, 1.0), (2, 0.1)), 0.002, 0.04, 0.03, glide_to=950)


def fx_coin(rng):
    # The classic two-step coin: a short tone, then a higher one ringing out.
    out = silence(0.5)
    partials = ((1, 1.0), (2, 0.25), (3, 0.18), (4, 0.06))
    mix_into(out, tone(0.09, note_freq("B5"), partials, 0.002, None, 0.01), 0.0, 0.45)
    mix_into(out, tone(0.42, note_freq("E6"), partials, 0.002, 0.12, 0.05), 0.075, 0.45)
    return out


def fx_level_up(rng):
    # Plucked arpeggio up two octaves with a sparkle at the top.
    out = silence(1.0)
    for k, name in enumerate(("C5", "E5", "G5", "C6", "E6")):
        mix_into(out, pluck(0.6, note_freq(name), rng, 0.994, 0.6), 0.07 * k, 0.55)
        mix_into(out, tone(0.35, note_freq(name), ((1, 1.0),), 0.003, 0.12), 0.07 * k, 0.2)
    mix_into(out, bell(0.55, note_freq("G6"), 0.6, 0.2), 0.36, 0.25)
    return out


def fx_press(rng):
    # Soft pluck for selecting an owned skin.
    out = silence(0.3)
    mix_into(out, pluck(0.28, note_freq("A4"), rng, 0.99, 0.45), 0.0, 0.8)
    mix_into(out, tone(0.2, note_freq("A5"), ((1, 1.0),), 0.002, 0.05), 0.0, 0.25)
    return out


def fx_no_money(rng):
    # Two muted falling tones, rounder than the refusal buzz.
    out = silence(0.5)
    tri = ((1, 1.0), (3, 1 / 9), (5, 1 / 25))
    mix_into(out, tone(0.2, note_freq("E4"), tri, 0.006, 0.12, 0.03), 0.0, 0.6)
    mix_into(out, tone(0.3, note_freq("C4"), tri, 0.006, 0.15, 0.05), 0.17, 0.6)
    return out


def fx_buy(rng):
    # Coins tumbling upwards and a chime.
    out = silence(0.95)
    partials = ((1, 1.0), (2, 0.25), (3, 0.15))
    for k, name in enumerate(("E6", "G6", "B6")):
        mix_into(out, tone(0.25, note_freq(name), partials, 0.002, 0.07, 0.04), 0.07 * k, 0.35)
    mix_into(out, bell(0.7, note_freq("E6"), 0.8, 0.3), 0.24, 0.35)
    mix_into(out, bell(0.6, note_freq("B6"), 0.6, 0.25), 0.3, 0.2)
    return out


EFFECTS = [
    ("Multiplier", fx_multiplier),
    ("PlanetBought", fx_planet_bought),
    ("LayerClear", fx_layer_clear),
    ("Explosion", fx_explosion),
    ("Magnet", fx_magnet),
    ("Star", fx_star),
    ("Whoosh", fx_whoosh),
    ("Land", fx_land),
    ("Tick", fx_tick),
    ("Refuse", fx_refuse),
    ("Click", fx_click),
    ("Pop", fx_pop),
    ("Coin", fx_coin),
    ("LevelUp", fx_level_up),
    ("Press", fx_press),
    ("NoMoney", fx_no_money),
    ("Buy", fx_buy),
]


# ---------------------------------------------------------------------------------------------
# Music. Each track is a short piece that starts and ends in silence: the music player plays
# the tracks one after another.


def chord_freqs(names):
    return [note_freq(n) for n in names]


def pad(seconds, freqs, attack=0.8, release=1.0, brightness=0.25, detune=0.003, wobble=0.2):
    """Slow-swelling pad: each note as three slightly detuned sines with a soft octave."""
    n = int(seconds * RATE)
    env = envelope(n, attack, None, release)
    out = [0.0] * n
    voices = []
    for f in freqs:
        for d in (-detune, 0.0, detune):
            voices.append([f * (1.0 + d), 0.0, 1.0])
            voices.append([2.0 * f * (1.0 + d), 0.0, brightness])
    step = [TAU * v[0] / RATE for v in voices]
    for i in range(n):
        s = 0.0
        for k, v in enumerate(voices):
            v[1] += step[k]
            s += v[2] * math.sin(v[1])
        trem = 1.0 + wobble * 0.1 * math.sin(TAU * 0.25 * i / RATE)
        out[i] = s * env[i] * trem
    scale = 1.0 / max(1, len(freqs) * 3)
    return [v * scale for v in out]


def bass_note(seconds, freq):
    return tone(seconds, freq, ((1, 1.0), (2, 0.35), (3, 0.1)), 0.012, 0.45, 0.06)


def kick(rng):
    return tone(0.3, 120, ((1, 1.0),), 0.002, 0.08, 0.05, glide_to=45)


def shaker(rng):
    return noise(0.07, rng, 0.004, 0.02, 0.02, highpass=5000)


def wind(seconds, rng):
    """Slowly breathing low noise: the polar wind."""
    n = int(seconds * RATE)
    raw = lowpass(noise(seconds, rng, 2.0, None, 2.0), 380, 3)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        g = 0.6 + 0.4 * math.sin(TAU * 0.07 * t) * math.sin(TAU * 0.031 * t + 1.0)
        out[i] = raw[i] * g
    return out


def track_sunny_city(rng):
    # F major at 100 BPM: plucked arpeggios, a round bass, soft kick and shaker, a bell tune.
    beat = 60.0 / 100.0
    bar = 4 * beat
    progression = [
        (("F3", "A3", "C4", "F4"), "F2"),
        (("E3", "G3", "C4", "E4"), "C2"),
        (("D3", "F3", "A3", "D4"), "D2"),
        (("Bb2", "D3", "F3", "Bb3"), "Bb1"),
    ]
    bars = 12
    out = silence(bars * bar + 2.5)
    melody = ["A4", "C5", "D5", "F5", "G5", "A5", "C6"]
    for b in range(bars):
        chord, root = progression[b % 4]
        t0 = b * bar
        last = b == bars - 1
        mix_into(out, pad(bar + (1.5 if last else 0.3), chord_freqs(chord[:3]), 0.25, 0.5),
                 t0, 0.35)
        if last:
            mix_into(out, bass_note(2.0, note_freq(root)), t0, 0.5)
            mix_into(out, pluck(2.2, note_freq("F4"), rng, 0.998), t0, 0.3)
            mix_into(out, bell(2.0, note_freq("A5"), 0.5, 0.8), t0 + beat, 0.12)
            continue
        for step in range(8):
            name = chord[[0, 1, 2, 3, 2, 1, 2, 3][step]]
            f = note_freq(name) * 2.0
            mix_into(out, pluck(0.6, f, rng, 0.995, 0.45), t0 + step * beat / 2, 0.22)
        for half in range(2):
            mix_into(out, bass_note(beat * 1.8, note_freq(root)), t0 + half * 2 * beat, 0.5)
        if b >= 1:
            for k in range(4):
                mix_into(out, kick(rng), t0 + k * beat, 0.35 if k % 2 == 0 else 0.18)
            for k in range(8):
                mix_into(out, shaker(rng), t0 + k * beat / 2 + 0.01, 0.05 if k % 2 else 0.03)
        if b >= 4 and b % 2 == 0:
            for k in range(3):
                name = melody[rng.randrange(len(melody))]
                mix_into(out, bell(1.1, note_freq(name), 0.45, 0.5), t0 + (k * 1.5 + 0.5) * beat,
                         0.1)
    return out


def track_dusk_tower(rng):
    # A minor at 80 BPM: a warm pad, soft electric-piano chords, a slow sparse tune.
    beat = 60.0 / 80.0
    bar = 4 * beat
    progression = [
        (("A2", "E3", "G3", "C4"), "A1", ("E4", "G4", "C5")),
        (("F2", "C3", "E3", "A3"), "F1", ("E4", "A4", "C5")),
        (("D3", "F3", "A3", "C4"), "D2", ("F4", "A4", "D5")),
        (("E3", "G3", "B3", "D4"), "E2", ("G4", "B4", "E5")),
    ]
    bars = 9
    out = silence(bars * bar + 3.0)
    tune = ["E5", "G5", "A5", "C6", "B5", "A5", "G5", "E5", "D5", "E5", "A5", "G5"]
    ti = 0
    for b in range(bars):
        chord, root, voicing = progression[b % 4]
        t0 = b * bar
        last = b == bars - 1
        if last:
            chord, root, voicing = progression[0]
        mix_into(out, pad(bar + (2.5 if last else 0.6), chord_freqs(chord), 0.9, 1.0, 0.35),
                 t0, 0.4)
        mix_into(out, bass_note(bar * (1.3 if last else 0.95), note_freq(root) * 2), t0, 0.35)
        hits = (0.0,) if last else (0.0, 1.5, 2.5)
        for h in hits:
            for name in voicing:
                mix_into(out, epiano(1.6, note_freq(name), 0.9), t0 + h * beat + 0.01, 0.12)
        if 2 <= b < bars - 1:
            for k in (0.5, 2.0, 3.0):
                mix_into(out, epiano(1.4, note_freq(tune[ti % len(tune)]), 1.0),
                         t0 + k * beat, 0.16)
                ti += 1
    return out


def track_polar_night(rng):
    # D minor at 60 BPM, very sparse: long pads, wind, twinkling high bells.
    beat = 1.0
    bar = 4 * beat
    progression = [
        ("D3", "F3", "A3", "E4"),
        ("Bb2", "D3", "F3", "A3"),
        ("G2", "Bb2", "D3", "A3"),
        ("A2", "D3", "E3", "A3"),
    ]
    bars = 7
    total = bars * bar + 3.0
    out = silence(total)
    mix_into(out, wind(total - 0.5, rng), 0.0, 1.2)
    stars = ["D6", "E6", "F6", "A6", "C7", "D7"]
    for b in range(bars):
        chord = progression[b % 4] if b < bars - 1 else progression[0]
        t0 = b * bar
        last = b == bars - 1
        mix_into(out, pad(bar + (3.0 if last else 1.2), chord_freqs(chord), 1.5, 1.6, 0.15,
                          wobble=0.5), t0, 0.45)
        mix_into(out, tone(bar + 1.0, note_freq(chord[0]) / 2, ((1, 1.0), (2, 0.2)), 0.6, None,
                           1.0), t0, 0.25)
        count = 1 if last else rng.randrange(2, 5)
        for _ in range(count):
            at = t0 + rng.uniform(0.2, bar - 0.8)
            name = stars[rng.randrange(len(stars))]
            mix_into(out, bell(1.8, note_freq(name), 0.35, 0.7), at, 0.07)
    return out


TRACKS = [
    ("SunnyCity", track_sunny_city),
    ("DuskTower", track_dusk_tower),
    ("PolarNight", track_polar_night),
]


# ---------------------------------------------------------------------------------------------


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "data", "Sound"))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=default_out, help="output folder (data/Sound)")
    parser.add_argument("--only", nargs="*", help="names of the sounds to make")
    parser.add_argument("--list", action="store_true", help="list the sounds and exit")
    args = parser.parse_args(argv)

    jobs = [(name, fn, os.path.join(args.out, name + ".wav"), EFFECT_LEVEL, 0.002, 0.02)
            for name, fn in EFFECTS]
    jobs += [(name, fn, os.path.join(args.out, "Music", name + ".wav"), MUSIC_LEVEL, 0.3, 1.5)
             for name, fn in TRACKS]
    if args.list:
        for job in jobs:
            print(job[0])
        return 0
    wanted = set(args.only or [])
    unknown = wanted - {job[0] for job in jobs}
    if unknown:
        print("unknown sounds: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2

    total = 0
    for seed, (name, fn, path, level, fade_in, fade_out) in enumerate(jobs):
        if wanted and name not in wanted:
            continue
        rng = random.Random(1000 + seed)
        samples = finish(fn(rng), level, fade_in, fade_out)
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        peak = max(abs(v) for v in samples)
        print(f"{name:13s} {len(samples) / RATE:6.2f} s  peak {20 * math.log10(peak):6.1f} dBFS"
              f"  rms {rms_dbfs(samples):6.1f}  loudest 50 ms "
              f"{20 * math.log10(loudest_window_rms(samples)):6.1f} dBFS  {size / 1024:7.1f} KiB")
    print(f"total {total / 1024 / 1024:.2f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
