#include "engine/render/sprite_atlas.h"

#include <filesystem>
#include <unordered_map>

#include "engine/log.h"
#include "engine/render/json_lite.h"
#include "engine/resources.h"

namespace engine {
namespace {

struct AtlasState {
  std::unordered_map<std::string, std::weak_ptr<SpriteAtlas>> loaded;
  SpriteAtlas::RequestHook hook;
};

AtlasState& State() {
  static AtlasState* s = new AtlasState();
  return *s;
}

}  // namespace

SpriteAtlas::Ptr SpriteAtlas::Loaded(const std::string& tag) {
  auto& m = State().loaded;
  auto it = m.find(tag);
  if (it == m.end()) return nullptr;
  auto p = it->second.lock();
  if (!p) m.erase(it);
  return p;
}

SpriteAtlas::Ptr SpriteAtlas::Load(const std::string& name) {
  if (auto p = Loaded(name)) return p;
  auto file = Resources::FindFile(name, {".atlas.json"});
  if (!file) {
    Log::Error("SpriteAtlas: no atlas index Resources/" + name + ".atlas.json");
    return nullptr;
  }
  return LoadFile(*file, name);
}

SpriteAtlas::Ptr SpriteAtlas::LoadFile(const std::string& indexFile, const std::string& name) {
  if (auto p = Loaded(name)) return p;
  auto text = Resources::ReadFile(indexFile);
  if (!text) {
    Log::Error("SpriteAtlas: cannot read " + indexFile);
    return nullptr;
  }
  std::string err;
  auto doc = jsonlite::Parse(*text, &err);
  if (!doc || !doc->isObject()) {
    Log::Error("SpriteAtlas: malformed index " + indexFile + (err.empty() ? "" : ": " + err));
    return nullptr;
  }
  Ptr atlas(new SpriteAtlas());
  atlas->name_ = name;
  std::string image = doc->StringOr("image", name + ".png");
  std::filesystem::path imagePath = std::filesystem::path(indexFile).parent_path() / image;
  atlas->texture_ = Texture::Load(imagePath.string());
  if (const jsonlite::Value* sprites = doc->Find("sprites"); sprites && sprites->isObject()) {
    for (const auto& [spriteName, s] : sprites->object) {
      if (!s.isObject()) continue;
      Rect r(static_cast<float>(s.NumberOr("x", 0)), static_cast<float>(s.NumberOr("y", 0)),
             static_cast<float>(s.NumberOr("w", 0)), static_cast<float>(s.NumberOr("h", 0)));
      Vec2 pivot(static_cast<float>(s.NumberOr("px", 0.5)), static_cast<float>(s.NumberOr("py", 0.5)));
      SpriteBorder border;
      if (const jsonlite::Value* b = s.Find("border"); b && b->isArray() && b->array.size() == 4) {
        // Stored as [left, top, right, bottom].
        border.left = static_cast<float>(b->array[0].number);
        border.top = static_cast<float>(b->array[1].number);
        border.right = static_cast<float>(b->array[2].number);
        border.bottom = static_cast<float>(b->array[3].number);
      }
      float ppu = static_cast<float>(s.NumberOr("ppu", doc->NumberOr("pixelsPerUnit", 100)));
      // The first sprite of a name wins.
      atlas->sprites_.emplace(spriteName, Sprite::Create(atlas->texture_, r, pivot, ppu, border, spriteName));
    }
  }
  State().loaded[name] = atlas;
  return atlas;
}

void SpriteAtlas::Request(const std::string& tag, Completion done) {
  if (auto p = Loaded(tag)) {
    if (done) done(p);
    return;
  }
  if (State().hook) {
    RequestHook hook = State().hook;
    hook(tag, [tag, done](Ptr atlas) {
      if (atlas && !Loaded(tag)) State().loaded[tag] = atlas;
      if (done) done(atlas);
    });
    return;
  }
  Ptr p = Load(tag);
  if (done) done(p);
}

void SpriteAtlas::SetRequestHook(RequestHook hook) { State().hook = std::move(hook); }
bool SpriteAtlas::HasRequestHook() { return static_cast<bool>(State().hook); }

SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
  auto it = sprites_.find(spriteName);
  return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [k, v] : sprites_) out.push_back(k);
  return out;
}

}  // namespace engine
