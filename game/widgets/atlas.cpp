#include "game/widgets/atlas.h"

#include <unordered_map>

#include "engine/log.h"
#include "game/localization/l_resources.h"

namespace game {

void Atlas::Build() {
  Dics.clear();
  for (size_t i = 0; i < Sprites.size(); ++i) {
    const std::string name = i < SpriteNames.size() ? SpriteNames[i] : std::string();
    if (!Sprites[i]) {
      engine::Log::Error("null sprite for " + name);
      continue;
    }
    Dics.emplace(name, Sprites[i]);  // the first sprite of a name wins
  }
}

engine::SpritePtr Atlas::GetSprite(const std::string& spriteName) const {
  auto it = Dics.find(spriteName);
  return it == Dics.end() ? nullptr : it->second;
}

std::shared_ptr<Atlas> Atlas::FromSpriteAtlas(engine::SpriteAtlas::Ptr packed) {
  auto atlas = std::make_shared<Atlas>();
  atlas->SpriteAtlas = packed;
  if (packed) {
    for (const std::string& name : packed->SpriteNames()) {
      atlas->SpriteNames.push_back(name);
      atlas->Sprites.push_back(packed->GetSprite(name));
    }
  }
  atlas->Build();
  return atlas;
}

std::shared_ptr<Atlas> Atlas::Load(const std::string& path) {
  // Loaded atlas assets stay loaded for the run, like every other loaded resource.
  static auto* loaded = new std::unordered_map<std::string, std::shared_ptr<Atlas>>();
  if (auto it = loaded->find(path); it != loaded->end()) return it->second;
  // The engine's resource lookup takes a downloaded patch of the index before the packaged one.
  engine::SpriteAtlas::Ptr packed = engine::SpriteAtlas::Load(path);
  if (!packed) return nullptr;
  auto atlas = FromSpriteAtlas(packed);
  (*loaded)[path] = atlas;
  return atlas;
}

engine::SpriteAtlas::Ptr AtlasLoader::LoadLocalized(const std::string& tag) { return LResources::LoadAtlas(tag); }

void AtlasLoader::Init() {
  engine::SpriteAtlas::SetRequestHook([](const std::string& tag, engine::SpriteAtlas::Completion done) {
    engine::Log::Info("请求图集" + tag);
    engine::SpriteAtlas::Ptr atlas = LoadLocalized(tag);
    if (done) done(atlas);
  });
}

}  // namespace game
