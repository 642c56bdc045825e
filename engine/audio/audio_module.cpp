/*
 * Ties the audio device to the application's phases: installing opens it and connects an
 * end-of-frame and a shutdown handler, and shutting down disconnects both before closing it.
 */
#include "engine/audio/audio_module.h"

#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/time.h"

namespace engine {
namespace {

Connection g_frameHook;
Connection g_shutdownHook;

void RemoveHooks() {
  g_frameHook.Disconnect();
  g_shutdownHook.Disconnect();
}

}  // namespace

void InstallAudio(const Options& options) {
  Audio::Get().Open({.headless = options.headless});
  RemoveHooks();
  g_frameHook = App::OnPhase(Phase::EndOfFrame).Connect([] {
    Audio& audio = Audio::Get();
    // Compared first so that the setter runs when the pause changes, not on every frame.
    if (audio.IsApplicationPaused() != App::paused()) audio.SetApplicationPaused(App::paused());
    audio.Update(Time::unscaledDeltaTime());
  });
  g_shutdownHook = App::OnPhase(Phase::Shutdown).Connect([] { Audio::Get().Close(); });
}

void ShutdownAudio() {
  RemoveHooks();
  Audio::Get().Close();
}

}  // namespace engine
