/*
 * Supplies the parts the sounds are built from: pitch conversion, seeded noise, oscillators, a
 * filter, envelopes and buffer operations. Oscillators, noise and filter hold state that one call
 * moves on by one sample, whereas the envelopes are pure functions of time and can be evaluated in
 * any order. Buffer operations work in place, and several measure the current peak first, so their
 * order in a chain changes the result.
 */
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

double NoteFreq(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Octaves start at C, and C4 is 60: "A4" gives 5 * 12 + 9 = 69 and "Bb4" gives 70. Returns -1 for
// anything malformed.
int NoteNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return -1;
  int semitone = kSteps[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain. The length test comes first, so "C#" is rejected without
  // reading past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  const int octave = name[i] - '0';
  return (octave + 1) * 12 + semitone;
}

// An xorshift generator with a multiplied output. A zero state would stay zero for good. The top
// 53 bits, scaled by 2^-53, give a value in [0, 1).
double Rng::Uniform() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return double((s_ * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// Polynomial correction that rounds off a jump within one sample either side of the phase wrap,
// which reduces aliasing. It runs from 0 up to 1 before the wrap and from -1 back to 0 after it,
// so a saw passes through 0 at its jump.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void Osc::Advance(double freq) {
  phase_ += freq * kDt;
  phase_ -= std::floor(phase_);
}

double Osc::Sine(double freq) {
  const double v = std::sin(2.0 * kPi * phase_);
  Advance(freq);
  return v;
}

double Osc::Triangle(double freq) {
  const double v = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
  Advance(freq);
  return v;
}

double Osc::Saw(double freq) {
  // The cap at half a cycle keeps the two correction windows from overlapping.
  const double dt = std::min(0.5, freq * kDt);
  const double v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
  Advance(freq);
  return v;
}

double Osc::Square(double freq, double width) {
  const double dt = std::min(0.5, freq * kDt);
  double v = phase_ < width ? 1.0 : -1.0;
  v += Blep(phase_, dt);
  // Shifts the phase so that the falling edge at `width` sits at 0, where Blep expects a jump.
  double t2 = phase_ + 1.0 - width;
  t2 -= std::floor(t2);
  v -= Blep(t2, dt);
  Advance(freq);
  return v;
}

Svf::Out Svf::Process(double x, double cutoff, double q) {
  // tan() grows without bound towards half the sample rate, so the cutoff stops short of it.
  // Coefficients are worked out per sample, which lets callers sweep the cutoff.
  cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
  const double g = std::tan(kPi * cutoff / kRate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

// Time before 0 gives silence, so callers can delay a hit by passing t minus an offset. Rise and
// fall meet at 1 when t equals `attack`; one `decay` later the level is 0.37.
double AttackDecay(double t, double attack, double decay) {
  if (t <= 0.0) return 0.0;
  const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  const double fall = t < attack ? 1.0 : std::exp(-(t - attack) / decay);
  return rise * fall;
}

double FadeOut(double t, double start, double length) {
  if (t <= start) return 1.0;
  if (t >= start + length) return 0.0;
  return 0.5 + 0.5 * std::cos(kPi * (t - start) / length);
}

double FadeIn(double t, double length) {
  if (t <= 0.0) return 0.0;
  if (t >= length) return 1.0;
  return 0.5 - 0.5 * std::cos(kPi * t / length);
}

double Lerp(double a, double b, double x) { return a + (b - a) * x; }
// Moves by equal ratios, then holds at `to` once x passes 1: from 140 to 48 Hz, the halfway point
// is 82. Both ends must be nonzero and of the same sign.
double ExpGlide(double from, double to, double x) {
  return from * std::pow(to / from, std::clamp(x, 0.0, 1.0));
}

size_t Samples(double seconds) { return size_t(std::lround(seconds * kRate)); }
Buffer Silence(double seconds) { return Buffer(Samples(seconds), 0.0); }

void MixInto(Buffer& out, const Buffer& in, size_t at, double gain) {
  if (out.size() < at + in.size()) out.resize(at + in.size(), 0.0);
  for (size_t i = 0; i < in.size(); ++i) out[at + i] += in[i] * gain;
}

// Never grows `out`, which must not be empty because its size is the divisor. Input longer than
// `out` goes round again and adds up.
void MixWrapped(Buffer& out, const Buffer& in, size_t at, double gain) {
  const size_t n = out.size();
  for (size_t i = 0; i < in.size(); ++i) out[(at + i) % n] += in[i] * gain;
}

void HighPass(Buffer& b, double cutoff) {
  const double r = std::exp(-2.0 * kPi * cutoff / kRate);
  double prevX = 0.0, prevY = 0.0;
  for (double& x : b) {
    const double y = x - prevX + r * prevY;
    // Must be saved before x is overwritten with the filtered value.
    prevX = x;
    prevY = y;
    x = y;
  }
}

void FadeEdges(Buffer& b, double fadeIn, double fadeOut) {
  const size_t in = std::min(b.size(), Samples(fadeIn));
  const size_t out = std::min(b.size(), Samples(fadeOut));
  for (size_t i = 0; i < in; ++i) b[i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(in));
  for (size_t i = 0; i < out; ++i) {
    b[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * double(i) / double(out));
  }
}

void TrimTail(Buffer& b, double threshold, double fade) {
  // Relative to the buffer's own peak: 0.001 means 60 dB below it. In a silent buffer the limit is
  // 0 and nothing is below it, so no samples are cut.
  const double limit = Peak(b) * threshold;
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < limit) --end;
  b.resize(std::min(b.size(), end + Samples(fade)));
  FadeEdges(b, 0.0, fade);
}

double Peak(const Buffer& b) {
  double p = 0.0;
  for (double x : b) p = std::max(p, std::fabs(x));
  return p;
}

double Rms(const Buffer& b) {
  if (b.empty()) return 0.0;
  double s = 0.0;
  for (double x : b) s += x * x;
  return std::sqrt(s / double(b.size()));
}

void NormalizePeak(Buffer& b, double peak) {
  const double p = Peak(b);
  // Silence stays as it is, which also avoids dividing by zero.
  if (p <= 0.0) return;
  for (double& x : b) x *= peak / p;
}

void SoftClip(Buffer& b, double drive) {
  // Dividing by this maps an input of 1 back to 1, while lower levels are lifted: with drive 1.3,
  // 0.5 becomes about 0.66.
  const double norm = std::tanh(drive);
  for (double& x : b) x = std::tanh(drive * x) / norm;
}

}  // namespace sound
