/*
 * Ties the audio system to the application's hooks, so it is stepped at the end of each frame and
 * closed at shutdown.
 */
#include "engine/audio/audio_module.h"

#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/time.h"

namespace engine {
namespace {

int g_frameHook = 0;
int g_shutdownHook = 0;

// An id of 0 means no hook is held, so repeated calls do nothing.
void RemoveHooks() {
  if (g_frameHook) App::RemoveHook(g_frameHook);
  if (g_shutdownHook) App::RemoveHook(g_shutdownHook);
  g_frameHook = g_shutdownHook = 0;
}

}  // namespace

void InstallAudio(const Options& options) {
  Audio::Get().Open({.headless = options.headless});
  // Drops earlier hooks first; otherwise a second install would step audio twice a frame.
  RemoveHooks();
  g_frameHook = App::AddHook(Phase::EndOfFrame, [] {
    Audio& audio = Audio::Get();
    if (audio.IsApplicationPaused() != App::paused()) audio.SetApplicationPaused(App::paused());
    audio.Update(Time::unscaledDeltaTime());
  });
  g_shutdownHook = App::AddHook(Phase::Shutdown, [] { Audio::Get().Close(); });
}

void ShutdownAudio() {
  RemoveHooks();
  Audio::Get().Close();
}

}  // namespace engine
