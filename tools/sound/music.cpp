#include "tools/sound/music.h"

#include <array>
#include <cmath>
#include <sstream>

#include "tools/sound/instruments.h"

namespace sound {
namespace {

constexpr int kBars = 16;         // one section
constexpr int kStepsPerBar = 16;  // sixteenth notes
constexpr double kMusicPeak = 0.45;  // about -7 dBFS: music sits under the effects

struct Chord {
  int root;                 // bass note (MIDI)
  std::array<int, 4> keys;  // voicing; 0 = unused
};

using Chords = std::array<Chord, kBars>;
using Melody = std::array<const char*, kBars>;

// Section A, C major, 16 bars: C Am F G | C Em F G | F G Em Am | Dm G C G7 (back to C).
const Chords kChords = {{
    {36, {64, 67, 72, 0}}, {33, {64, 69, 72, 0}}, {41, {65, 69, 72, 0}}, {43, {62, 67, 71, 0}},
    {36, {64, 67, 72, 0}}, {40, {64, 67, 71, 0}}, {41, {65, 69, 72, 0}}, {43, {62, 67, 71, 0}},
    {41, {65, 69, 72, 0}}, {43, {62, 67, 71, 0}}, {40, {64, 67, 71, 0}}, {33, {64, 69, 72, 0}},
    {38, {62, 65, 69, 0}}, {43, {62, 67, 71, 0}}, {36, {64, 67, 72, 0}}, {43, {62, 65, 67, 71}},
}};

// The tune in eighth notes: a note name starts a note, "-" holds it, "." rests.
const Melody kMelody = {{
    "E5 - G5 - C6 - B5 A5", "G5 - E5 - . . C5 D5", "E5 - F5 - A5 - G5 F5", "D5 - - - . . B4 D5",
    "E5 - G5 - C6 - D6 C6", "B5 - G5 - E5 - . G5", "A5 - G5 F5 E5 - F5 A5", "G5 - - - - . A5 B5",
    "C6 - A5 - F5 - A5 C6", "D6 - B5 - G5 - B5 D6", "E6 - D6 B5 G5 - E5 G5", "A5 - - - C6 - B5 A5",
    "F5 - A5 - D6 - C6 A5", "B5 - D6 - G5 - A5 B5", "C6 - - - G5 - E5 G5", "F5 - D5 - B4 - C5 D5",
}};

// Section B, from the relative minor: Am F C G | Am F G G | F C Dm Am | F G C G7.
const Chords kChordsB = {{
    {33, {64, 69, 72, 0}}, {41, {65, 69, 72, 0}}, {36, {64, 67, 72, 0}}, {43, {62, 67, 71, 0}},
    {33, {64, 69, 72, 0}}, {41, {65, 69, 72, 0}}, {43, {62, 67, 71, 0}}, {43, {62, 67, 71, 0}},
    {41, {65, 69, 72, 0}}, {36, {64, 67, 72, 0}}, {38, {62, 65, 69, 0}}, {33, {64, 69, 72, 0}},
    {41, {65, 69, 72, 0}}, {43, {62, 67, 71, 0}}, {36, {64, 67, 72, 0}}, {43, {62, 65, 67, 71}},
}};
const Melody kMelodyB = {{
    "A5 - C6 - E6 - C6 A5", "F5 - A5 - C6 - A5 F5", "G5 - E5 - G5 - C6 -", "D6 - - - B5 - G5 -",
    "A5 - B5 C6 E6 - D6 C6", "C6 - A5 - F5 - A5 C6", "B5 - D6 - G5 - B5 D6", "D6 - - - . . G5 A5",
    "A5 - C6 - F6 - E6 D6", "E6 - C6 - G5 - E5 G5", "F5 - A5 - D6 - C6 A5", "C6 - - - A5 - E5 -",
    "F5 - A5 - C6 - A5 C6", "D6 - B5 - G5 - B5 D6", "E6 - D6 C6 G5 - E5 -", "D5 - G5 - B5 - D6 -",
}};

// One 16-bar section of a song; a lifted one comes back with more: a second voice a third under the
// tune, open hi-hats on the off-beats and a cymbal at its start.
struct Section {
  const Chords* chords;
  const Melody* melody;
  bool lift = false;
};

// The scale note two steps under `midi` in C major (a third below).
int ThirdBelow(int midi) {
  static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};
  const int pc = ((midi % 12) + 12) % 12;
  for (int i = 0; i < 7; ++i)
    if (kScale[i] == pc) {
      int j = i - 2, octave = 0;
      if (j < 0) j += 7, octave = -12;
      return midi - pc + kScale[j] + octave;
    }
  return midi - 3;
}

// While parsing, a rest is also a Note, with midi -1, so that a following "-" lengthens the rest
// and not the note before it.
struct Note {
  int step;    // from the start of the song
  int length;  // in steps
  int midi;
};

std::vector<Note> ParseMelody(const Melody& melody, int firstBar) {
  std::vector<Note> notes;
  for (int b = 0; b < kBars; ++b) {
    const int bar = firstBar + b;
    std::istringstream in(melody[size_t(b)]);
    std::string token;
    int slot = 0;
    while (in >> token) {
      const int step = bar * kStepsPerBar + slot * 2;
      if (token == "-") {
        if (!notes.empty()) notes.back().length += 2;
      } else if (token != ".") {
        notes.push_back({step, 2, NoteNumber(token)});
      } else {
        notes.push_back({step, 0, -1});  // a rest ends any held note
      }
      ++slot;
    }
  }
  std::erase_if(notes, [](const Note& n) { return n.midi < 0; });
  return notes;
}

struct Arrangement {
  std::string name;
  double bpm;
  bool energetic;
  std::vector<Section> form;
};

class SongRenderer {
 public:
  explicit SongRenderer(const Arrangement& a)
      : a_(a),
        stepSamples_(size_t(std::lround(kRate * 60.0 / a.bpm / 4.0))),
        bars_(int(a.form.size()) * kBars),
        length_(stepSamples_ * size_t(bars_) * kStepsPerBar) {}
  int bars() const { return bars_; }

  Buffer Render() {
    Buffer mix(length_, 0.0);
    Add(mix, Drums(), 1.0);
    Add(mix, BassLine(), 0.5);
    Add(mix, Chords(), 0.55);
    Add(mix, Tune(), 0.55);
    // Remove any offset over the whole cycle (a constant, so the seam stays continuous), then
    // round the highest peaks and set the level.
    double mean = 0.0;
    for (double x : mix) mean += x;
    mean /= double(mix.size());
    for (double& x : mix) x -= mean;
    // SoftClip's curve depends on the input level, so the peak is first brought to 1 to make the
    // drive act alike on both songs. Clipping changes the balance of the mix, hence the second
    // pass for the final level.
    NormalizePeak(mix, 1.0);
    SoftClip(mix, 1.3);
    NormalizePeak(mix, kMusicPeak);
    return mix;
  }

 private:
  double StepSeconds() const { return double(stepSamples_) / kRate; }
  size_t At(int step) const { return size_t(step) * stepSamples_; }
  const Section& SectionOf(int bar) const { return a_.form[size_t(bar / kBars)]; }
  const Chord& ChordOf(int bar) const { return (*SectionOf(bar).chords)[size_t(bar % kBars)]; }
  Buffer Bus() const { return Buffer(length_, 0.0); }
  static void Add(Buffer& mix, const Buffer& bus, double gain) {
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += bus[i] * gain;
  }

  Buffer Drums() const {
    Buffer bus = Bus();
    const Buffer kick = Kick(a_.energetic);
    for (int bar = 0; bar < bars_; ++bar) {
      const int base = bar * kStepsPerBar;
      const bool fill = a_.energetic ? (bar % 8 == 7) : (bar % kBars == kBars - 1);
      const bool lift = SectionOf(bar).lift;
      if (lift && bar % kBars == 0) MixWrapped(bus, HiHat(uint64_t(bar) * 31 + 5, true), At(base), 0.35);
      for (int s = 0; s < kStepsPerBar; ++s) {
        const int step = base + s;
        const uint64_t seed = uint64_t(step) * 7919 + 17;
        if (a_.energetic) {
          if (s % 4 == 0) MixWrapped(bus, kick, At(step), 0.9);
          if (s == 4 || s == 12) MixWrapped(bus, Snare(seed, true), At(step), 0.45);
          if (fill && s >= 12) MixWrapped(bus, Snare(seed + 1, true), At(step), 0.18 + 0.06 * (s - 12));
          MixWrapped(bus, HiHat(seed + 2, false), At(step), s % 2 ? 0.12 : 0.2);
          if (s % 4 == 2) MixWrapped(bus, HiHat(seed + 3, true), At(step), 0.14);
        } else {
          if (s == 0 || s == 8) MixWrapped(bus, kick, At(step), s == 0 ? 0.85 : 0.7);
          if (s == 7 && bar % 2 == 1) MixWrapped(bus, kick, At(step), 0.35);
          if (s == 4 || s == 12) MixWrapped(bus, Snare(seed, false), At(step), 0.3);
          if (fill && (s == 14 || s == 15)) MixWrapped(bus, Snare(seed + 1, false), At(step), 0.18 + 0.05 * (s - 14));
          if (s % 2 == 0) MixWrapped(bus, HiHat(seed + 2, false), At(step), s % 4 == 2 ? 0.16 : 0.09);
          MixWrapped(bus, Shaker(seed + 3), At(step), s % 2 ? 0.05 : 0.03);
          if (lift && s % 4 == 2) MixWrapped(bus, HiHat(seed + 4, true), At(step), 0.08);
        }
      }
    }
    return bus;
  }

  Buffer BassLine() const {
    Buffer bus = Bus();
    struct Hit {
      int step, length, interval;
    };
    static constexpr Hit kRelaxed[] = {{0, 5, 0}, {6, 2, 0}, {8, 4, 7}, {12, 2, 0}, {14, 2, 12}};
    for (int bar = 0; bar < bars_; ++bar) {
      const int root = ChordOf(bar).root;
      const int base = bar * kStepsPerBar;
      if (a_.energetic) {
        for (int s = 0; s < kStepsPerBar; s += 2) {
          const int midi = root + (s % 4 == 2 ? 12 : 0);
          MixWrapped(bus, Bass(NoteFreq(midi), StepSeconds() * 1.6, true), At(base + s), s % 4 ? 0.8 : 1.0);
        }
      } else {
        for (const Hit& h : kRelaxed) {
          const Buffer note = Bass(NoteFreq(root + h.interval), StepSeconds() * (h.length - 0.3), false);
          MixWrapped(bus, note, At(base + h.step), h.step == 0 ? 1.0 : 0.85);
        }
      }
    }
    return bus;
  }

  Buffer Chords() const {
    Buffer bus = Bus();
    struct Hit {
      int step, length;
    };
    static constexpr Hit kRelaxed[] = {{0, 6}, {6, 4}, {10, 6}};
    static constexpr Hit kDriving[] = {{2, 2}, {6, 2}, {10, 2}, {14, 2}};
    for (int bar = 0; bar < bars_; ++bar) {
      const Chord& chord = ChordOf(bar);
      const int base = bar * kStepsPerBar;
      for (int key : chord.keys) {
        if (key == 0) continue;
        const double f = NoteFreq(key);
        MixWrapped(bus, Pad(f, StepSeconds() * kStepsPerBar), At(base), 0.07);
        if (a_.energetic) {
          for (const Hit& h : kDriving) MixWrapped(bus, ElectricPiano(f, StepSeconds() * (h.length - 0.5)), At(base + h.step), 0.2);
        } else {
          for (const Hit& h : kRelaxed) MixWrapped(bus, ElectricPiano(f, StepSeconds() * (h.length - 0.3)), At(base + h.step), h.step == 0 ? 0.24 : 0.19);
        }
      }
    }
    return bus;
  }

  Buffer Tune() const {
    Buffer dry = Bus();
    for (size_t k = 0; k < a_.form.size(); ++k) {
      const Section& section = a_.form[k];
      for (const Note& n : ParseMelody(*section.melody, int(k) * kBars)) {
        const double held = StepSeconds() * (n.length - 0.25);
        MixWrapped(dry, Mallet(NoteFreq(n.midi), held), At(n.step), a_.energetic ? 0.5 : 0.9);
        if (a_.energetic) MixWrapped(dry, Lead(NoteFreq(n.midi), held), At(n.step), 0.4);
        if (section.lift) MixWrapped(dry, ElectricPiano(NoteFreq(ThirdBelow(n.midi)), held), At(n.step), 0.35);
      }
    }
    // A dotted-eighth echo, wrapped around the loop like everything else.
    Buffer wet = dry;
    const size_t delay = 3 * stepSamples_;
    const double gains[] = {0.3, 0.13, 0.055};
    for (size_t tap = 0; tap < 3; ++tap) {
      const size_t d = (tap + 1) * delay;
      Svf lp;
      // Warm the filter up on the end of the loop so that its state at sample 0 is the state it
      // has when the loop comes round.
      for (size_t i = length_ - 4096; i < length_; ++i) lp.Low(dry[(i + length_ - d % length_) % length_], 3500.0);
      for (size_t i = 0; i < length_; ++i) {
        wet[i] += gains[tap] * lp.Low(dry[(i + length_ - d % length_) % length_], 3500.0);
      }
    }
    return wet;
  }

  Arrangement a_;
  size_t stepSamples_;
  int bars_;
  size_t length_;
};

}  // namespace

std::vector<MusicLoop> RenderMusic() {
  std::vector<MusicLoop> loops;
  const Section a{&kChords, &kMelody}, b{&kChordsB, &kMelodyB};
  const Section liftedA{&kChords, &kMelody, true}, liftedB{&kChordsB, &kMelodyB, true};
  // The field's music: two themes, each coming back lifted (64 bars, about two and a half minutes
  // before it repeats); the boost's quick loop; the arcade mode's own, driving and led by the second
  // theme.
  const Arrangement arrangements[] = {{"MainMusic", 105.0, false, {a, b, liftedA, liftedB}},
                                      {"SpeedX2", 150.0, true, {a}},
                                      {"ArcadeMusic", 140.0, true, {b, liftedA, liftedB}}};
  for (const Arrangement& arr : arrangements) {
    SongRenderer song(arr);
    loops.push_back({arr.name, arr.bpm, song.bars(), song.Render()});
  }
  return loops;
}

}  // namespace sound
