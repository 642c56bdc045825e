// Aerodrome: the game executable.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/input/input_script.h"
#include "engine/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/input_module.h"
#include "engine/runtime/modules.h"
#include "engine/options.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/registry.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/world.h"
#include "game/demo/registration.h"
#include "game/game_startup.h"
#include "game/localization/language_startup.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Without a display SDL falls back to a window-less video driver and the game would run unseen. Unless
// a driver is asked for, only the drivers that show a window may be chosen, so that a missing display
// stops the start with the renderer's message, which suggests --headless.
void AllowOnlyVisibleWindows() {
  if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// The scene a run starts with: the one asked for, else the game's first scene, else the gallery.
std::string FirstScene(const engine::Options& o) {
  if (!o.scene.empty()) return o.scene;
  for (const char* s : {"Splash", "Gallery"})
    if (engine::SceneManager::IsRegistered(s)) return s;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::ParseResult parsed = engine::ParseOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "aerodrome: %s\n\n%s", parsed.error.c_str(), engine::Usage("aerodrome").c_str());
    return 2;
  }
  const engine::Options& o = parsed.options;
  if (o.help) {
    std::fputs(engine::Usage("aerodrome").c_str(), stdout);
    return 0;
  }
  // A script that cannot be used stops the run before anything is set up or written.
  if (!o.script.empty()) {
    engine::ScriptParse script = engine::LoadInputScript(o.script);
    if (!script.ok()) {
      std::fprintf(stderr, "aerodrome: %s\n", script.error.c_str());
      return 2;
    }
    engine::UseLoadedScript(o.script, std::move(script));
  }
  if (o.headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  } else {
    AllowOnlyVisibleWindows();
  }

  // Clocks: a fixed frame time runs on a manual clock (deterministic), --now shifts the wall clock.
  std::unique_ptr<engine::ClockSource> clock;
  int64_t startMillis = o.now ? *o.now * 1000 : engine::SystemClock().UnixMillis();
  if (o.dt) clock = std::make_unique<engine::ManualClock>(startMillis, engine::SystemClock().LocalOffsetSeconds());
  else if (o.now) clock = std::make_unique<engine::ShiftedClock>(startMillis);
  if (clock) engine::Clock::SetSource(clock.get());
  // A fixed frame time is a deterministic run: the random draws repeat too.
  if (o.dt) engine::Random::Seed(o.seed.value_or(engine::Random::kFixedSeed));

  engine::DeviceOptions device;
  device.dataDir = o.dataDir;
  device.language = o.deviceLang;
  std::string error;
  if (!engine::Device::Init(device, &error)) {
    std::fprintf(stderr, "aerodrome: %s\n", error.c_str());
    return 1;
  }
  engine::Log::Info("Aerodrome starting; data in " + engine::Device::DataDir());
  if (!o.lang.empty() && !game::ApplyLanguageOption(o.lang, &error)) {
    std::fprintf(stderr, "aerodrome: %s\n", error.c_str());
    return 1;
  }

  engine::App::SetOptions(o);
  engine::Screen::SetSize(o.width, o.height);
  engine::World::Get().Reset();  // starts the clocks of this run
  if (!engine::InstallModules(o, error)) {
    std::fprintf(stderr, "aerodrome: %s\n", error.c_str());
    engine::ShutdownModules();
    return 1;
  }
  // Headless, only the frames a screenshot captures are drawn: nobody sees the others. A run that
  // talks to the publisher services draws them all: its downloads and answers come in real time, and
  // a frame that costs what a drawn frame costs gives them that time within the run's --seconds.
  if (o.headless && o.services.empty() && engine::Renderer::Get())
    engine::Renderer::Get()->SetDrawOnlyCapturedFrames(true);
  engine::Registry registry;
  game::RegisterGame(registry);
  game::RegisterDemos(registry);
  game::StartGameServices();

  std::string first = FirstScene(o);
  if (!first.empty()) {
    if (!engine::SceneManager::LoadScene(first)) {
      std::string names;
      for (const std::string& n : engine::SceneManager::RegisteredNames()) names += (names.empty() ? "" : ", ") + n;
      std::fprintf(stderr, "aerodrome: there is no scene named \"%s\"; the scenes are: %s\n", first.c_str(),
                   names.c_str());
      engine::ShutdownModules();
      return 2;
    }
    engine::World::Get().EndOfFrame();  // build it now, so the first frame shows it
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  engine::Connection stopHook = engine::App::OnPhase(engine::Phase::Input).Connect([] {
    if (g_stop) engine::App::Quit();
  });

  int status = engine::FrameLoop::Run();
  engine::World::Get().Reset();  // the last OnDisable/OnDestroy calls
  engine::ShutdownModules();
  if (engine::PlayerPrefs::IsOpen()) engine::PlayerPrefs::Save();
  engine::Log::Info("Aerodrome stopped");
  engine::Log::CloseFile();
  engine::Clock::SetSource(nullptr);
  return status;
}
