/*
 * Tries each resource under the current language's folder and then under the plain path, so a
 * translated copy overrides the common one and an untranslated resource still loads. The language
 * is read anew on each call, so a language change affects later loads only.
 */
#include "game/localization/l_resources.h"

#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "game/localization/localization.h"

namespace game {

// With the language en, "UI/BaseUI" is tried as "en/UI/BaseUI" first; with unkonwn both tries use
// the same path.
std::optional<std::string> LResources::ResolveTemplate(const std::string& path) {
  std::string first = Localization::ConvertAssetPath(path);
  if (UResources::HasTemplate(first)) return first;
  if (UResources::HasTemplate(path)) return path;
  return std::nullopt;
}

engine::GameObject* LResources::Instantiate(const std::string& path, engine::Transform* parent) {
  auto resolved = ResolveTemplate(path);
  if (!resolved) {
    // Logs the path as the caller gave it, without the language folder.
    engine::Log::Error("LResources: no template \"" + path + "\"");
    return nullptr;
  }
  return UResources::Instantiate(*resolved, parent);
}

std::optional<std::string> LResources::LoadText(const std::string& path) {
  if (auto t = UResources::LoadText(Localization::ConvertAssetPath(path))) return t;
  return UResources::LoadText(path);
}

StreamingRequest LResources::LoadStreamingAsset(const std::string& path) {
  StreamingRequest r = UResources::LoadStreamingAsset(Localization::ConvertAssetPath(path));
  // An empty error marks success. When both tries fail, the caller gets the error of the common
  // path.
  if (r.error.empty()) return r;
  return UResources::LoadStreamingAsset(path);
}

std::optional<std::string> LResources::ReqFile(const std::string& path) {
  if (auto f = UResources::ReqFile(Localization::ConvertAssetPath(path))) return f;
  return UResources::ReqFile(path);
}

engine::FontPtr LResources::LoadFont(const std::string& path) {
  if (auto f = engine::Fonts::Get(Localization::ConvertAssetPath(path))) return f;
  return engine::Fonts::Get(path);
}

engine::SpriteAtlas::Ptr LResources::LoadAtlas(const std::string& path) {
  // The file check comes before the load, so a folder without the atlas is passed over and the
  // first one found decides the result.
  for (const std::string& p : {Localization::ConvertAssetPath(path), path})
    if (engine::Resources::FindFile(p, {".atlas.json"})) return engine::SpriteAtlas::Load(p);
  return nullptr;
}

engine::SpritePtr LResources::LoadSprite(const std::string& path) {
  for (const std::string& p : {Localization::ConvertAssetPath(path), path})
    if (auto file = engine::Resources::FindFile(p, {".png"}))
      return engine::Sprite::FromTexture(engine::Texture::Load(*file), {0.5f, 0.5f}, 100, p);
  return nullptr;
}

}  // namespace game
