// gen_sound OUTPUT_DIR: renders the game's sound effects and music loops as 16-bit PCM WAV files
// (44.1 kHz, mono) into OUTPUT_DIR. The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sound/effects.h"
#include "tools/sound/music.h"
#include "tools/sound/wav_file.h"

namespace {

bool Write(const std::filesystem::path& dir, const std::string& name, const sound::Buffer& samples) {
  const std::string path = (dir / (name + ".wav")).string();
  if (!sound::WriteWav(path, samples, sound::kRate)) {
    std::fprintf(stderr, "gen_sound: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("gen_sound: %-10s %6.2f s  peak %.3f  rms %.3f\n", name.c_str(),
              double(samples.size()) / sound::kRate, sound::Peak(samples), sound::Rms(samples));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_sound OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "gen_sound: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  bool ok = true;
  for (const auto& effect : sound::RenderEffects()) ok = Write(dir, effect.name, effect.samples) && ok;
  for (const auto& loop : sound::RenderMusic()) ok = Write(dir, loop.name, loop.samples) && ok;
  return ok ? 0 : 1;
}
