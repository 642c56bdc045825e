// Small synthesis toolkit for the game's sound effects and music: oscillators, filters, envelopes,
// seeded noise and buffer helpers. Everything is deterministic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kRate;

using Buffer = std::vector<double>;

// MIDI note number to frequency (A4 = 69 = 440 Hz).
double NoteFreq(double midi);
// "C4", "F#5", "Bb3" to a MIDI note number; -1 for anything else.
int NoteNumber(std::string_view name);

// xorshift64*: the same noise on every run.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
  double Uniform();  // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }

 private:
  uint64_t s_;
};

// Phase-accumulating oscillator; saw and square are band-limited with polyBLEP.
class Osc {
 public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  double Sine(double freq);
  double Triangle(double freq);
  double Saw(double freq);
  double Square(double freq, double width = 0.5);
  double Phase() const { return phase_; }

 private:
  void Advance(double freq);
  double phase_;
};

// Topology-preserving state-variable filter (12 dB/octave).
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out Process(double x, double cutoff, double q = 0.707);
  double Low(double x, double cutoff, double q = 0.707) { return Process(x, cutoff, q).low; }
  double Band(double x, double cutoff, double q = 0.707) { return Process(x, cutoff, q).band; }
  double High(double x, double cutoff, double q = 0.707) { return Process(x, cutoff, q).high; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

// A smooth attack (raised cosine over `attack` s) into an exponential decay with time constant
// `decay` s.
double AttackDecay(double t, double attack, double decay);
// 1 before `start`, then a raised-cosine fall to 0 over `length` s.
double FadeOut(double t, double start, double length);
// A raised-cosine rise from 0 to 1 over `length` s from t = 0.
double FadeIn(double t, double length);
// Linear interpolation helpers.
double Lerp(double a, double b, double x);
double ExpGlide(double from, double to, double x);  // x in 0..1, geometric

Buffer Silence(double seconds);
size_t Samples(double seconds);
// Adds `in` × gain into `out` starting at sample `at` (growing `out` when needed).
void MixInto(Buffer& out, const Buffer& in, size_t at, double gain);
// Adds `in` × gain at `at`, wrapping around the end of `out` (for loops).
void MixWrapped(Buffer& out, const Buffer& in, size_t at, double gain);
// Removes low-frequency offset (one-pole high-pass at `cutoff` Hz).
void HighPass(Buffer& b, double cutoff);
// Raised-cosine fades at both ends.
void FadeEdges(Buffer& b, double fadeIn, double fadeOut);
// Cuts the quiet tail below `threshold` (relative to the peak) and fades the new end.
void TrimTail(Buffer& b, double threshold, double fade);
double Peak(const Buffer& b);
double Rms(const Buffer& b);
void NormalizePeak(Buffer& b, double peak);
// Gentle memoryless saturation that rounds off the highest peaks.
void SoftClip(Buffer& b, double drive);

}  // namespace sound
