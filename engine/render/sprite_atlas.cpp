/*
 * Loads sprite atlases: a JSON index naming rectangles, and the image they are cut from. Load
 * finds the index file, ParseIndex reads it or reuses an earlier parse, and GetSprite makes each
 * Sprite on first use. The shared state holds atlases weakly, so they live only as long as someone
 * uses them, but holds parsed indexes strongly. Request can hand the loading over to an installed
 * hook.
 */
#include "engine/render/sprite_atlas.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "engine/log.h"
#include "engine/resources.h"
#include "platform/json/json_exception.h"
#include "platform/json/json_tree.h"

namespace engine {
namespace {

// One sprite of a parsed index.
struct SpriteEntry {
  std::string name;
  Rect rect;
  Vec2 pivot;
  float ppu = 100;
  SpriteBorder border;
};

}  // namespace

// A parsed index file. Screens load and drop atlases many times while they build, so the parse is
// kept for the life of the process and reused while the file's size and time are unchanged.
struct SpriteAtlas::Index {
  std::filesystem::file_time_type time;
  uintmax_t size = 0;
  std::string image;  // path of the image
  std::vector<SpriteEntry> sprites;
  // Maps a name to a position in `sprites`.
  std::map<std::string, size_t, std::less<>> byName;  // the first sprite of a name wins
};

namespace {

using ParsedIndex = SpriteAtlas::Index;

struct AtlasState {
  std::unordered_map<std::string, std::weak_ptr<SpriteAtlas>> loaded;
  std::unordered_map<std::string, std::shared_ptr<const ParsedIndex>> indexes;
  SpriteAtlas::RequestHook hook;
};

AtlasState& State() {
  // Allocated and never deleted, so that it can still be used while other statics are destroyed at
  // exit.
  static AtlasState* s = new AtlasState();
  return *s;
}

}  // namespace

SpriteAtlas::Ptr SpriteAtlas::Loaded(const std::string& tag) {
  auto& m = State().loaded;
  auto it = m.find(tag);
  if (it == m.end()) return nullptr;
  auto p = it->second.lock();
  // The atlas has been freed since; its dead entry is removed on the way.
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

namespace {

std::shared_ptr<const ParsedIndex> ParseIndex(const std::string& indexFile, const std::string& name) {
  std::error_code ec;
  auto time = std::filesystem::last_write_time(indexFile, ec);
  uintmax_t size = ec ? 0 : std::filesystem::file_size(indexFile, ec);
  // True only when both the time and the size could be read. Otherwise the cache is neither
  // trusted nor filled, and the file is parsed anew.
  bool known = !ec;
  auto& cache = State().indexes;
  if (auto it = cache.find(indexFile); known && it != cache.end() && it->second->time == time && it->second->size == size)
    return it->second;
  auto text = Resources::ReadFile(indexFile);
  if (!text) {
    Log::Error("SpriteAtlas: cannot read " + indexFile);
    return nullptr;
  }
  platform::Json doc;
  std::string err;
  try {
    doc = platform::Json::Parse(*text, {.wholeText = true});
  } catch (const platform::JsonException& e) {
    // Kept for the log line below, which adds it when there is a message.
    err = e.what();
  }
  if (!doc.IsObject()) {
    Log::Error("SpriteAtlas: malformed index " + indexFile + (err.empty() ? "" : ": " + err));
    return nullptr;
  }
  auto index = std::make_shared<ParsedIndex>();
  index->time = time;
  index->size = size;
  std::string image = doc.Get("image").AsString(name + ".png");
  // The image path is relative to the folder of the index, not to the working directory.
  index->image = (std::filesystem::path(indexFile).parent_path() / image).string();
  if (const platform::Json* sprites = doc.Find("sprites"); sprites && sprites->IsObject()) {
    for (const auto& [spriteName, s] : sprites->members()) {
      if (!s.IsObject()) continue;
      SpriteEntry e;
      e.name = spriteName;
      // A missing key takes the default: without px and py the pivot is the centre, 0.5 and 0.5.
      auto number = [&s](const char* key, double def) { return static_cast<float>(s.Get(key).AsDouble(def)); };
      e.rect = Rect(number("x", 0), number("y", 0), number("w", 0), number("h", 0));
      e.pivot = Vec2(number("px", 0.5), number("py", 0.5));
      // A border that is not an array of exactly four is ignored and stays zero.
      if (const platform::Json* b = s.Find("border"); b && b->IsArray() && b->items().size() == 4) {
        // Stored as [left, top, right, bottom].
        e.border.left = static_cast<float>(b->items()[0].AsDouble());
        e.border.top = static_cast<float>(b->items()[1].AsDouble());
        e.border.right = static_cast<float>(b->items()[2].AsDouble());
        e.border.bottom = static_cast<float>(b->items()[3].AsDouble());
      }
      // The sprite's own value comes first, then the file's pixelsPerUnit, then 100.
      e.ppu = number("ppu", doc.Get("pixelsPerUnit").AsDouble(100));
      // Taken before the push, so the size is the position the entry is about to get. emplace
      // leaves an existing name alone.
      index->byName.emplace(e.name, index->sprites.size());
      index->sprites.push_back(std::move(e));
    }
  }
  // Replaces an outdated parse; atlases already loaded keep the index they share.
  if (known) cache[indexFile] = index;
  return index;
}

}  // namespace

SpriteAtlas::Ptr SpriteAtlas::LoadFile(const std::string& indexFile, const std::string& name) {
  if (auto p = Loaded(name)) return p;
  auto index = ParseIndex(indexFile, name);
  if (!index) return nullptr;
  Ptr atlas(new SpriteAtlas());
  atlas->name_ = name;
  atlas->texture_ = Texture::Load(index->image);
  atlas->index_ = std::move(index);
  // Stored as a weak pointer, so the caller has to hold the result to keep the atlas loaded.
  State().loaded[name] = atlas;
  return atlas;
}

void SpriteAtlas::Request(const std::string& tag, Completion done) {
  if (auto p = Loaded(tag)) {
    if (done) done(p);
    return;
  }
  if (State().hook) {
    // Called through a copy, so the function stays alive even if the hook replaces itself during
    // the call.
    RequestHook hook = State().hook;
    hook(tag, [tag, done](Ptr atlas) {
      // An atlas already registered under the tag stays. `done` gets what the hook delivered,
      // which may be null.
      if (atlas && !Loaded(tag)) State().loaded[tag] = atlas;
      if (done) done(atlas);
    });
    return;
  }
  Ptr p = Load(tag);
  // Without a hook the completion runs before Request returns, also with null when loading failed.
  if (done) done(p);
}

void SpriteAtlas::SetRequestHook(RequestHook hook) { State().hook = std::move(hook); }
bool SpriteAtlas::HasRequestHook() { return static_cast<bool>(State().hook); }

SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
  // Repeated calls return the same Sprite, which the atlas keeps alive.
  if (auto it = sprites_.find(spriteName); it != sprites_.end()) return it->second;
  auto entry = index_->byName.find(spriteName);
  if (entry == index_->byName.end()) return nullptr;
  const SpriteEntry& e = index_->sprites[entry->second];
  SpritePtr sprite = Sprite::Create(texture_, e.rect, e.pivot, e.ppu, e.border, e.name);
  sprites_.emplace(spriteName, sprite);
  return sprite;
}

// Counts distinct names, so a repeated name counts once.
size_t SpriteAtlas::spriteCount() const { return index_->byName.size(); }

std::vector<std::string> SpriteAtlas::SpriteNames() const {
  std::vector<std::string> out;
  out.reserve(index_->byName.size());
  // The map is ordered, so the names come out sorted and not in file order.
  for (const auto& [k, v] : index_->byName) out.push_back(k);
  return out;
}

}  // namespace engine
