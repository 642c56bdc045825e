#include "tools/sound/effects.h"

#include <cmath>
#include <initializer_list>

namespace sound {
namespace {

constexpr double kEffectPeak = 0.5;   // -6 dBFS
constexpr double kClickPeak = 0.355;  // -9 dBFS: the button click is heard very often

struct Partial {
  double ratio;
  double amp;
  double decay;  // seconds (time constant)
};

// A struck, bell- or mallet-like tone made of decaying sine partials.
Buffer Struck(double freq, double seconds, std::initializer_list<Partial> partials,
              double attack = 0.002) {
  Buffer out = Silence(seconds);
  for (const Partial& p : partials) {
    if (freq * p.ratio >= kRate * 0.45) continue;
    Osc osc;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = double(i) * kDt;
      out[i] += p.amp * AttackDecay(t, attack, p.decay) * osc.Sine(freq * p.ratio);
    }
  }
  return out;
}

// A coin-like ping: bright, slightly inharmonic.
Buffer Ping(double freq, double seconds, double decay) {
  return Struck(freq, seconds,
                {{1.0, 1.0, decay}, {2.0, 0.3, decay * 0.4}, {3.01, 0.12, decay * 0.25},
                 {5.43, 0.05, decay * 0.12}});
}

// Filtered noise whose band-pass centre glides from `from` to `to` Hz under a swell envelope.
Buffer Whoosh(double seconds, double from, double to, double peakAt, uint64_t seed, double q) {
  Buffer out = Silence(seconds);
  Rng rng(seed);
  Svf a, b;
  for (size_t i = 0; i < out.size(); ++i) {
    const double x = double(i) / double(out.size());
    const double t = double(i) * kDt;
    const double env = x < peakAt ? std::pow(x / peakAt, 1.5) : std::pow((1.0 - x) / (1.0 - peakAt), 2.0);
    const double fc = ExpGlide(from, to, x);
    const double n = rng.Bipolar();
    out[i] = env * b.Band(a.Band(n, fc, q), fc, q) * FadeIn(t, 0.01);
  }
  return out;
}

void Finish(Buffer& b, double peak) {
  HighPass(b, 25.0);
  TrimTail(b, 0.001, 0.02);
  FadeEdges(b, 0.002, 0.02);
  NormalizePeak(b, peak);
}

// Goal: a bright two-note coin chime (B5 then E6).
Buffer Goal() {
  Buffer out;
  Buffer first = Ping(NoteFreq(83), 0.25, 0.06);
  Buffer second = Ping(NoteFreq(88), 0.7, 0.22);
  MixInto(out, first, 0, 0.8);
  MixInto(out, second, Samples(0.075), 1.0);
  // A little sparkle an octave up on the second note.
  MixInto(out, Struck(NoteFreq(100), 0.4, {{1.0, 1.0, 0.08}}), Samples(0.085), 0.12);
  Svf lp;
  for (double& x : out) x = lp.Low(x, 7000.0);
  Finish(out, kEffectPeak);
  return out;
}

// Merge: a round pop, then a quick rising sparkle of pentatonic pings.
Buffer Merge() {
  Buffer out = Silence(0.7);
  Osc osc;
  Rng rng(7);
  Svf nf;
  for (size_t i = 0; i < Samples(0.09); ++i) {
    const double t = double(i) * kDt;
    const double f = ExpGlide(520.0, 140.0, t / 0.06);
    const double env = AttackDecay(t, 0.003, 0.025);
    const double click = nf.Band(rng.Bipolar(), 1800.0, 1.2) * AttackDecay(t, 0.001, 0.006);
    out[i] += env * osc.Sine(f) + 0.35 * click;
  }
  const int notes[] = {84, 86, 88, 91, 93, 96};  // C6 D6 E6 G6 A6 C7
  for (int k = 0; k < 6; ++k) {
    const double amp = 0.32 * (0.8 + 0.04 * k);
    MixInto(out, Ping(NoteFreq(notes[k]), 0.35, 0.07 + 0.01 * k), Samples(0.06 + 0.045 * k), amp);
  }
  Svf lp;
  for (double& x : out) x = lp.Low(x, 9000.0);
  Finish(out, kEffectPeak);
  return out;
}

// Return: a descending whoosh with a soft falling whistle.
Buffer Return() {
  Buffer out = Whoosh(0.75, 3200.0, 380.0, 0.25, 11, 1.4);
  Osc osc;
  for (size_t i = 0; i < out.size(); ++i) {
    const double x = double(i) / double(out.size());
    const double env = std::sin(kPi * x) * std::sin(kPi * x);
    out[i] = out[i] * 2.2 + 0.22 * env * osc.Sine(ExpGlide(1100.0, 330.0, x));
  }
  Finish(out, kEffectPeak);
  return out;
}

// Start: a propeller engine spinning up under a rising take-off whoosh.
Buffer Start() {
  const double seconds = 1.2;
  Buffer out = Silence(seconds);
  Osc engine, sub, prop;
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double x = double(i) / double(out.size());
    const double f = ExpGlide(62.0, 150.0, std::pow(x, 0.7));
    const double chop = 0.65 + 0.35 * prop.Sine(f * 0.5);  // propeller blades
    const double tone = 0.6 * engine.Saw(f) + 0.5 * sub.Sine(f * 0.5);
    const double env = FadeIn(x, 0.15) * FadeOut(x, 0.55, 0.45);
    out[i] = env * chop * lp.Low(tone, Lerp(350.0, 1500.0, x), 0.9);
  }
  Buffer air = Whoosh(seconds, 400.0, 4200.0, 0.7, 23, 1.1);
  MixInto(out, air, 0, 2.6);
  Finish(out, kEffectPeak);
  return out;
}

// Unswap: a soft, woody bonk.
Buffer Unswap() {
  Buffer out = Silence(0.3);
  Osc a, b;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double f = ExpGlide(260.0, 175.0, t / 0.08);
    out[i] = AttackDecay(t, 0.004, 0.07) * a.Sine(f) + 0.25 * AttackDecay(t, 0.002, 0.02) * b.Sine(f * 2.76);
  }
  Svf lp;
  for (double& x : out) x = lp.Low(x, 2500.0);
  Finish(out, kEffectPeak);
  return out;
}

// Buy: a cash-register "ka-ching": drawer clack, bell, and a scatter of coins.
Buffer Buy() {
  Buffer out = Silence(0.9);
  Rng rng(31);
  Svf hp, lp;
  for (size_t i = 0; i < Samples(0.05); ++i) {
    const double t = double(i) * kDt;
    const double n = rng.Bipolar();
    const double clack = hp.High(n, 2500.0) * AttackDecay(t, 0.001, 0.005);
    const double thump = lp.Low(n, 400.0) * AttackDecay(t - 0.02, 0.002, 0.015);
    out[i] += 0.5 * clack + 1.6 * thump;
  }
  const Buffer bell = Struck(NoteFreq(91), 0.8,
                             {{1.0, 1.0, 0.3}, {2.0, 0.45, 0.15}, {2.76, 0.25, 0.1},
                              {4.07, 0.15, 0.06}, {5.4, 0.08, 0.04}});
  MixInto(out, bell, Samples(0.06), 0.7);
  const double coinTimes[] = {0.09, 0.14, 0.2, 0.27};
  const int coinNotes[] = {100, 103, 98, 101};
  for (int k = 0; k < 4; ++k) {
    MixInto(out, Ping(NoteFreq(coinNotes[k]), 0.2, 0.03), Samples(coinTimes[k]), 0.2);
  }
  Svf tone;
  for (double& x : out) x = tone.Low(x, 9000.0);
  Finish(out, kEffectPeak);
  return out;
}

// A soft brass-like voice: a saw through a filter that opens with the attack, light vibrato.
Buffer Brass(double freq, double seconds, double hold) {
  Buffer out = Silence(seconds);
  Osc o1(0.0), o2(0.37), vib;
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double v = 1.0 + 0.004 * vib.Sine(5.5) * FadeIn(t - 0.15, 0.2);
    const double env = FadeIn(t, 0.02) * (0.75 + 0.25 * std::exp(-t / 0.08)) * FadeOut(t, hold, 0.12);
    const double cutoff = freq * (1.5 + 3.5 * std::exp(-t / 0.12)) + 300.0;
    const double s = 0.5 * o1.Saw(freq * v) + 0.5 * o2.Saw(freq * v * 1.003);
    out[i] = env * lp.Low(s, cutoff, 0.8);
  }
  return out;
}

// MergeNew: a triumphant little fanfare: G4 C5 E5 pickup, then a held G5 over a C major chord.
Buffer MergeNew() {
  Buffer out;
  const double step = 0.11;
  MixInto(out, Brass(NoteFreq(67), 0.25, step * 0.8), 0, 0.6);
  MixInto(out, Brass(NoteFreq(72), 0.25, step * 0.8), Samples(step), 0.6);
  MixInto(out, Brass(NoteFreq(76), 0.25, step * 0.8), Samples(2 * step), 0.6);
  const size_t hit = Samples(3 * step);
  MixInto(out, Brass(NoteFreq(79), 1.2, 0.8), hit, 0.75);
  for (int n : {60, 64, 67}) MixInto(out, Brass(NoteFreq(n), 1.2, 0.8), hit, 0.3);
  // A soft drum under the held note and sparkles on top.
  Buffer drum = Silence(0.4);
  Osc d;
  for (size_t i = 0; i < drum.size(); ++i) {
    const double t = double(i) * kDt;
    drum[i] = AttackDecay(t, 0.003, 0.12) * d.Sine(ExpGlide(140.0, 70.0, t / 0.2));
  }
  MixInto(out, drum, hit, 0.5);
  const int sparkle[] = {96, 100, 103, 108};
  for (int k = 0; k < 4; ++k) {
    MixInto(out, Ping(NoteFreq(sparkle[k]), 0.3, 0.05), hit + Samples(0.05 + 0.06 * k), 0.1);
  }
  Finish(out, kEffectPeak);
  return out;
}

// LevelUp: a bright ascending arpeggio over two octaves ending in a shimmer.
Buffer LevelUp() {
  Buffer out;
  const int notes[] = {72, 76, 79, 84, 88, 91, 96};  // C5 E5 G5 C6 E6 G6 C7
  for (int k = 0; k < 7; ++k) {
    const bool last = k == 6;
    const Buffer mallet = Struck(NoteFreq(notes[k]), last ? 1.0 : 0.5,
                                 {{1.0, 1.0, last ? 0.35 : 0.18}, {4.0, 0.25, 0.03},
                                  {2.0, 0.15, 0.1}});
    MixInto(out, mallet, Samples(0.075 * k), last ? 0.8 : 0.55);
  }
  // The final chord rings under the top note.
  for (int n : {84, 88, 91}) {
    MixInto(out, Struck(NoteFreq(n), 0.9, {{1.0, 1.0, 0.3}, {2.0, 0.2, 0.1}}), Samples(0.45), 0.22);
  }
  Buffer sweep = Whoosh(0.6, 800.0, 6000.0, 0.8, 41, 2.0);
  MixInto(out, sweep, 0, 0.5);
  Svf lp;
  for (double& x : out) x = lp.Low(x, 10000.0);
  Finish(out, kEffectPeak);
  return out;
}

// Button: a short, soft click.
Buffer Button() {
  Buffer out = Silence(0.06);
  Osc o;
  Rng rng(5);
  Svf bp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double tick = bp.Band(rng.Bipolar(), 3500.0, 1.5) * AttackDecay(t, 0.0005, 0.003);
    out[i] = AttackDecay(t, 0.001, 0.012) * o.Sine(ExpGlide(1400.0, 900.0, t / 0.03)) + 0.4 * tick;
  }
  Finish(out, kClickPeak);
  return out;
}

// Shot: a short bright "pew", a square blip falling in pitch.
Buffer Shot() {
  Buffer out = Silence(0.09);
  Osc o;
  Svf lp;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    out[i] = lp.Low(AttackDecay(t, 0.001, 0.025) * o.Square(ExpGlide(1800.0, 520.0, t / 0.09), 0.3), 5000.0);
  }
  Finish(out, 0.3);
  return out;
}

// Hit: a dry metallic tick.
Buffer Hit() {
  Buffer out = Silence(0.07);
  Rng rng(19);
  Svf bp;
  Osc o;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    out[i] = 0.7 * bp.Band(rng.Bipolar(), 2600.0, 2.5) * AttackDecay(t, 0.0005, 0.012) +
             0.5 * AttackDecay(t, 0.0005, 0.02) * o.Triangle(ExpGlide(900.0, 400.0, t / 0.07));
  }
  Finish(out, 0.35);
  return out;
}

// Explode: a low thump under a burst of rumbling noise.
Buffer Explode() {
  Buffer out = Silence(0.9);
  Rng rng(23);
  Svf lp, lp2;
  Osc o;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) * kDt;
    const double noise = lp2.Low(lp.Low(rng.Bipolar(), ExpGlide(3200.0, 300.0, t / 0.9)), 2400.0);
    out[i] = 0.9 * noise * AttackDecay(t, 0.002, 0.22) + 0.8 * AttackDecay(t, 0.002, 0.12) * o.Sine(ExpGlide(120.0, 40.0, t / 0.4));
  }
  SoftClip(out, 1.5);
  Finish(out, kEffectPeak);
  return out;
}

// PowerUp: a quick rising sparkle of pings.
Buffer PowerUp() {
  Buffer out;
  const int notes[] = {76, 81, 86, 91};
  for (int k = 0; k < 4; ++k) MixInto(out, Ping(NoteFreq(notes[k]), 0.35, 0.1), Samples(0.055 * k), 0.6 + 0.1 * k);
  Finish(out, kEffectPeak);
  return out;
}

// BoxOpen: the lid pops off a gift box (a short paper rustle and a soft thump), then a bright little
// arpeggio up a major chord.
Buffer BoxOpen() {
  Buffer out = Whoosh(0.2, 900.0, 4200.0, 0.35, 29, 1.1);
  for (double& x : out) x *= 0.5;
  Buffer thump = Silence(0.14);
  Osc o;
  for (size_t i = 0; i < thump.size(); ++i) {
    const double t = double(i) * kDt;
    thump[i] = AttackDecay(t, 0.002, 0.05) * o.Sine(ExpGlide(190.0, 70.0, t / 0.12));
  }
  MixInto(out, thump, Samples(0.03), 0.7);
  const int notes[] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k) MixInto(out, Ping(NoteFreq(notes[k]), 0.5, 0.1 + 0.02 * k), Samples(0.1 + 0.05 * k), 0.45 + 0.1 * k);
  Svf lp;
  for (double& x : out) x = lp.Low(x, 8000.0);
  Finish(out, kEffectPeak);
  return out;
}

}  // namespace

std::vector<EffectSound> RenderEffects() {
  return {{"Goal", Goal()},     {"Merge", Merge()},       {"Return", Return()},
          {"Start", Start()},   {"Unswap", Unswap()},     {"Buy", Buy()},
          {"MergeNew", MergeNew()}, {"LevelUp", LevelUp()}, {"Button", Button()},
          {"Shot", Shot()},     {"Hit", Hit()},           {"Explode", Explode()}, {"PowerUp", PowerUp()},
          {"BoxOpen", BoxOpen()}};
}

}  // namespace sound
