// Numerical listening checks of the synthesized sounds in the build tree's assets: levels, offset,
// clean ends, and music loops that run into their own start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Decodes 16-bit WAV files into samples between -1 and 1 and judges them by arithmetic alone;
// nothing is played. Each test loads a file through ReadWav, passes it to ExpectCommonFormat for
// the shared rules, then measures length and levels with the small statistics helpers. Effects are
// further checked for quiet edges, and music is treated as a circle whose last sample is followed
// by its first.
const std::string kAudioDir = AERO_TEST_BIN_DIR "/../assets/Resources/Audio/";

struct Wav {
  int rate = 0, channels = 0, bits = 0, format = 0;
  std::vector<double> samples;  // -1..1
};

// The top byte is widened to unsigned before its shift, because a promoted int holding 128 or more
// would overflow when shifted by 24.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Walks the chunks after the 12-byte RIFF header and succeeds at the first data chunk. The format
// fields are filled only if "fmt " comes before it; otherwise they stay 0 and the format checks
// fail. Samples are appended, so pass a fresh Wav.
bool ReadWav(const std::string& path, Wav& wav) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::vector<uint8_t> b(size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = U32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    // The loop condition covers only the eight header bytes; this keeps the sample loop inside the
    // buffer when a chunk claims more than the file holds.
    if (pos + 8 + size > b.size()) return false;
    if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
      wav.format = U16(body);
      wav.channels = U16(body + 2);
      wav.rate = int(U32(body + 4));
      wav.bits = U16(body + 14);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      // The int16_t cast restores the sign: bytes 00 80 become -32768 and so -1.0. An odd last
      // byte is ignored.
      for (uint32_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(U16(body + i)) / 32768.0);
      return true;
    }
    // RIFF pads odd chunks to an even length, so a size of 5 advances 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return false;
}

// The floor keeps the logarithm finite: pure silence gives -240 dB.
double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-12)); }
double Peak(const std::vector<double>& s) {
  double p = 0;
  for (double x : s) p = std::max(p, std::fabs(x));
  return p;
}
double Rms(const std::vector<double>& s) {
  double sum = 0;
  for (double x : s) sum += x * x;
  return std::sqrt(sum / double(s.size()));
}
double Mean(const std::vector<double>& s) {
  double sum = 0;
  for (double x : s) sum += x;
  return sum / double(s.size());
}
// Takes its own copy because nth_element reorders it. The index is rounded down, so ten values at
// 0.5 yield the fifth smallest; the list must not be empty.
double Percentile(std::vector<double> v, double q) {
  auto nth = v.begin() + long(q * double(v.size() - 1));
  std::nth_element(v.begin(), nth, v.end());
  return *nth;
}

void ExpectCommonFormat(const std::string& name, const Wav& w) {
  EXPECT_EQ(w.format, 1) << name << ": PCM";
  EXPECT_EQ(w.bits, 16) << name;
  EXPECT_EQ(w.channels, 1) << name;
  EXPECT_EQ(w.rate, 44100) << name;
  ASSERT_FALSE(w.samples.empty()) << name;
  EXPECT_LT(Peak(w.samples), 32767.0 / 32768.0) << name << ": no sample at full scale";
  EXPECT_LT(std::fabs(Mean(w.samples)), 0.002) << name << ": DC offset";
}

TEST(GeneratedSounds, EffectsAreShortModestAndStartAndEndInSilence) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {{"Goal", 0.3, 1.5},     {"Merge", 0.3, 1.5},    {"Return", 0.3, 1.5},
                        {"Start", 0.5, 2.0},    {"Unswap", 0.1, 0.6},   {"Buy", 0.3, 1.5},
                        {"MergeNew", 0.6, 2.5}, {"LevelUp", 0.6, 2.5},  {"Button", 0.02, 0.15},
                        {"BoxOpen", 0.3, 1.5}};
  for (const Case& c : cases) {
    Wav w;
    ASSERT_TRUE(ReadWav(kAudioDir + c.name + ".wav", w)) << c.name;
    ExpectCommonFormat(c.name, w);
    const double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, c.minSeconds) << c.name;
    EXPECT_LE(seconds, c.maxSeconds) << c.name;
    const double peakDb = Db(Peak(w.samples));
    EXPECT_GT(peakDb, -10.0) << c.name;
    EXPECT_LT(peakDb, -5.0) << c.name;
    EXPECT_GT(Db(Rms(w.samples)), -30.0) << c.name << ": audible body, not just a spike";
    // Faded ends: no click when the sound starts or stops.
    EXPECT_LE(std::fabs(w.samples.front()), 1.0 / 8192) << c.name;
    EXPECT_LE(std::fabs(w.samples.back()), 1.0 / 8192) << c.name;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_LT(std::fabs(w.samples[i]), 0.01) << c.name << " start " << i;
      EXPECT_LT(std::fabs(w.samples[w.samples.size() - 1 - i]), 0.01) << c.name << " end " << i;
    }
  }
}

TEST(GeneratedSounds, MusicLoopsAreSeamless) {
  struct Case {
    const char* name;
    double bpm;
    double minBars, maxBars;
  };
  // The field's music is long enough not to weary (two sections and their returns); the boost's
  // is a quick loop; the arcade mode has its own.
  for (const Case& c : {Case{"MainMusic", 105.0, 64, 96}, Case{"SpeedX2", 150.0, 16, 32},
                        Case{"ArcadeMusic", 140.0, 32, 64}}) {
    Wav w;
    ASSERT_TRUE(ReadWav(kAudioDir + c.name + ".wav", w)) << c.name;
    ExpectCommonFormat(c.name, w);
    const auto& s = w.samples;
    const size_t n = s.size();
    // A whole number of bars.
    const double barSamples = 4 * 60.0 / c.bpm * w.rate;
    const double bars = double(n) / barSamples;
    EXPECT_NEAR(bars, std::round(bars), 1e-6) << c.name;
    EXPECT_GE(bars, c.minBars - 1e-6) << c.name;
    EXPECT_LE(bars, c.maxBars + 1e-6) << c.name;
    EXPECT_GT(Db(Peak(s)), -10.0) << c.name;
    EXPECT_LT(Db(Peak(s)), -5.0) << c.name;
    EXPECT_GT(Db(Rms(s)), -26.0) << c.name;
    EXPECT_LT(Db(Rms(s)), -12.0) << c.name;
    // The seam (last sample -> first sample) must look like any other step of the waveform:
    // its jump and its change of slope no larger than what the music itself does 99 % of the time.
    std::vector<double> d1, d2;
    for (size_t i = 2; i < n; ++i) {
      d1.push_back(std::fabs(s[i] - s[i - 1]));
      d2.push_back(std::fabs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    const double jump = std::fabs(s[0] - s[n - 1]);
    const double bend = std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]);
    const double bend2 = std::fabs(s[1] - 2 * s[0] + s[n - 1]);
    EXPECT_LE(jump, Percentile(d1, 0.99)) << c.name;
    EXPECT_LE(bend, Percentile(d2, 0.99)) << c.name;
    EXPECT_LE(bend2, Percentile(d2, 0.99)) << c.name;
    // And the loudness carries across it: the last and first 50 ms are about equally loud.
    const size_t win = size_t(0.05 * w.rate);
    const double tail = Rms({s.end() - long(win), s.end()});
    const double head = Rms({s.begin(), s.begin() + long(win)});
    EXPECT_LT(std::fabs(Db(tail) - Db(head)), 12.0) << c.name;
    EXPECT_GT(Db(tail), -40.0) << c.name << ": the loop does not fade out";
  }
}

}  // namespace
