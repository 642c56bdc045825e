/*
 * Sets the font language before installing the renderer, with an explicit language winning over
 * the device's, and on shutdown closes the fonts before quitting SDL_ttf, which they depend on.
 */
#include "engine/render/render_module.h"

#include <SDL_ttf.h>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"

namespace engine {

bool InstallRender(const Options& options, std::string& error) {
  if (!options.lang.empty()) Fonts::SetLanguage(options.lang);
  else if (!options.deviceLang.empty()) Fonts::SetLanguage(options.deviceLang);
  return Renderer::Install(options, error);
}

void ShutdownRender() {
  Renderer::Shutdown();
  TextCache::Clear();
  Fonts::CloseAll();
  if (TTF_WasInit()) TTF_Quit();
}

}  // namespace engine
