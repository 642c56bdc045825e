/*
 * Renders single notes and drum hits sample by sample, shaping oscillators or seeded noise with
 * filters and time envelopes. Oscillator, filter and noise state is local to each call, so equal
 * arguments give equal buffers; that state moves on with every use, so a source must run once per
 * sample. Pitched voices make room for their release, so the fade-out has run its course by the
 * end of the buffer, while drums have fixed lengths and fade their edges. Nothing is normalized
 * here: the caller's mix gains set the balance.
 */
#include "tools/sound/instruments.h"

#include <algorithm>
#include <cmath>

namespace sound {

Buffer ElectricPiano(double freq, double seconds) {
  // Two-operator FM: a soft bell-like attack that mellows into a round tone.
  const double release = 0.25;
  Buffer out = Silence(seconds + release + 0.02);
  double car = 0.0, mod = 0.0, tine = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    // The modulation index falls from 1.3 towards 0.2, which thins out the sidebands as the note
    // ages.
    const double index = 1.1 * std::exp(-t / 0.22) + 0.2;
    const double env = AttackDecay(t, 0.004, 1.8) * FadeOut(t, seconds, release);
    const double s = std::sin(2.0 * kPi * car + index * std::sin(2.0 * kPi * mod)) +
                     0.06 * std::exp(-t / 0.04) * std::sin(2.0 * kPi * tine);
    out[i] = env * s;
    car += freq * kDt;
    mod += freq * kDt;
    tine += 7.0 * freq * kDt;
    // Only the fraction of a phase matters to the sine; dropping whole cycles keeps the value
    // small and precise.
    car -= std::floor(car);
    mod -= std::floor(mod);
    tine -= std::floor(tine);
  }
  return out;
}

Buffer Pad(double freq, double seconds) {
  const double release = 0.5;
  Buffer out = Silence(seconds + release + 0.02);
  Osc a(0.1), b(0.6);
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double env = FadeIn(t, 0.35) * FadeOut(t, seconds, release);
    // The saws sit 0.6% apart and beat slowly against each other: at 440 Hz the gap is 2.64 Hz.
    const double s = 0.5 * a.Saw(freq * 0.997) + 0.5 * b.Saw(freq * 1.003);
    out[i] = env * lp.Low(s, 900.0, 0.6);
  }
  return out;
}

Buffer Bass(double freq, double seconds, bool punchy) {
  const double release = 0.06;
  Buffer out = Silence(seconds + release + 0.01);
  Osc saw, sub;
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double env = FadeIn(t, 0.004) * (0.6 + 0.4 * std::exp(-t / 0.15)) * FadeOut(t, seconds, release);
    // A punchy note opens the filter at 1720 Hz and settles towards 320; a plain one goes from
    // 1020 towards 220.
    const double cutoff = (punchy ? 320.0 : 220.0) + (punchy ? 1400.0 : 800.0) * std::exp(-t / 0.07);
    const double s = 0.55 * saw.Saw(freq) + 0.7 * sub.Sine(freq);
    out[i] = env * lp.Low(s, cutoff, 0.9);
  }
  return out;
}

// `seconds` only sets how long the note rings: holds under 0.2 s count as 0.2, so damping starts
// after 0.55 s at the earliest.
Buffer Mallet(double freq, double seconds) {
  // Marimba-like: the fundamental rings, the fourth-partial "knock" dies at once.
  const double ring = std::max(seconds, 0.2) + 0.35;
  Buffer out = Silence(ring + 0.2);
  Osc f1, f4, f10;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double damp = FadeOut(t, ring, 0.2);
    double s = AttackDecay(t, 0.002, 0.5) * f1.Sine(freq);
    s += 0.3 * AttackDecay(t, 0.001, 0.04) * f4.Sine(freq * 4.0);
    // The top partial is left out where it would come close to half the sample rate and alias: at
    // 44.1 kHz, for notes from about 1985 Hz up.
    if (freq * 10.0 < kRate * 0.45) s += 0.06 * AttackDecay(t, 0.0005, 0.01) * f10.Sine(freq * 9.8);
    out[i] = damp * s;
  }
  return out;
}

Buffer Lead(double freq, double seconds) {
  const double release = 0.08;
  Buffer out = Silence(seconds + release + 0.01);
  Osc sq, saw, vib;
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    // FadeIn gives 0 for negative time, so the first 0.12 s of a note has no vibrato.
    const double v = 1.0 + 0.005 * vib.Sine(6.0) * FadeIn(t - 0.12, 0.15);
    const double env = FadeIn(t, 0.008) * (0.8 + 0.2 * std::exp(-t / 0.1)) * FadeOut(t, seconds, release);
    const double s = 0.5 * sq.Square(freq * v, 0.35) + 0.35 * saw.Saw(freq * v * 1.004);
    out[i] = env * lp.Low(s, 1800.0 + 2200.0 * std::exp(-t / 0.15), 0.7);
  }
  return out;
}

Buffer Kick(bool punchy) {
  Buffer out = Silence(0.4);
  Osc o;
  Rng rng(101);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double f = ExpGlide(punchy ? 170.0 : 140.0, 48.0, t / 0.09);
    const double click = rng.Bipolar() * AttackDecay(t, 0.0005, 0.003) * (punchy ? 0.25 : 0.12);
    out[i] = AttackDecay(t, 0.002, punchy ? 0.15 : 0.13) * o.Sine(f) + click;
  }
  // At 0.35 s the body is still at about 7% of its level (10% when punchy), so a bare cut would
  // click. The fade-in is zero to keep the attack sharp.
  FadeEdges(out, 0.0, 0.05);
  return out;
}

Buffer Snare(uint64_t seed, bool bright) {
  Buffer out = Silence(0.3);
  Osc o;
  Rng rng(seed);
  Svf bp, hp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double n = rng.Bipolar();
    const double noise = bright ? hp.High(n, 1200.0) : bp.Band(n, 1800.0, 0.6);
    out[i] = AttackDecay(t, 0.001, bright ? 0.08 : 0.07) * noise +
             0.5 * AttackDecay(t, 0.001, 0.04) * o.Sine(ExpGlide(230.0, 180.0, t / 0.05));
  }
  FadeEdges(out, 0.0, 0.05);
  return out;
}

Buffer HiHat(uint64_t seed, bool open) {
  Buffer out = Silence(open ? 0.3 : 0.1);
  Rng rng(seed);
  Svf hp, lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double n = lp.Low(hp.High(rng.Bipolar(), 7000.0, 0.8), 14000.0);
    out[i] = AttackDecay(t, 0.0008, open ? 0.09 : 0.022) * n;
  }
  FadeEdges(out, 0.0, 0.03);
  return out;
}

Buffer Shaker(uint64_t seed) {
  Buffer out = Silence(0.1);
  Rng rng(seed);
  Svf bp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    out[i] = AttackDecay(t, 0.012, 0.025) * bp.Band(rng.Bipolar(), 6500.0, 1.0);
  }
  FadeEdges(out, 0.0, 0.03);
  return out;
}

}  // namespace sound
