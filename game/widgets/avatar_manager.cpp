/*
 * Turns an avatar reference into a sprite and hands it to a callback. A number is answered at once
 * from the atlas; a string is a URL, looked up in the two shared caches and then requested over
 * HTTP, where the reply is decoded, cached under its URL and delivered. SetAvatarForImage builds
 * on this by asking twice, for the default avatar and then for the wanted one.
 */
#include "game/widgets/avatar_manager.h"

#include <SDL.h>

#include "engine/log.h"
#include "engine/render/image_files.h"
#include "engine/render/texture.h"
#include "game/core/http_manager.h"
#include "game/core/jarray.h"  // JToken::Create
#include "game/widgets/atlas.h"

namespace game {

std::map<std::string, engine::SpritePtr> AvatarManager::keepAvatars;
std::map<std::string, engine::SpritePtr> AvatarManager::cleanableAvatars;

namespace {

engine::SpritePtr AtlasSprite(const std::string& name) {
  auto atlas = Atlas::Load(AvatarManager::kAtlas);
  return atlas ? atlas->GetSprite(name) : nullptr;
}

}  // namespace

void AvatarManager::GetAvatar(int32_t number, Done onDone) {
  GetAvatar(JToken::Create(number), std::move(onDone), false);
}

void AvatarManager::GetAvatar(const JTokenPtr& urlOrNum, Done onDone, bool keep) {
  if (urlOrNum && urlOrNum->IsNumber()) {
    auto n = urlOrNum->GetLong();
    std::string name = n ? std::to_string(*n) : urlOrNum->ToString();
    if (onDone) onDone(AtlasSprite(name));
    return;
  }
  if (!urlOrNum || !urlOrNum->IsString()) {
    // onDone is not called on this path, so a caller must not depend on it for a reference of the
    // wrong kind.
    engine::Log::Error(std::string("参数只能是整数或url:") + (urlOrNum ? urlOrNum->ToString() : "null"));
    return;
  }
  std::string url = urlOrNum->AsString();
  // A hit is served from whichever cache holds it; keep only decides where a new download is
  // stored.
  if (auto cached = TryGetAvatar(url)) {
    if (onDone) onDone(cached);
    return;
  }
  HttpManager::Ins()->Get(url, 0, [url, onDone, keep](std::optional<std::string> error, HttpResponse& response) {
    engine::SpritePtr sprite;
    if (!error) {
      sprite = SpriteFromImageBytes(response.body, url);
      // Bytes that do not decode are handled like a failed request: a warning and the sprite "0".
      // Failures are not cached, so a later call for the same URL requests it again.
      if (!sprite) error = "not an image";
    }
    if (error) {
      engine::Log::Warning("AvatarManager: " + url + ": " + *error);
      if (onDone) onDone(AtlasSprite("0"));
      return;
    }
    (keep ? keepAvatars : cleanableAvatars)[url] = sprite;
    if (onDone) onDone(sprite);
  });
}

void AvatarManager::SetAvatarForImage(engine::Image* image, const JTokenPtr& urlOrNum, Done onDone, bool keep) {
  engine::Ref<engine::Image> ref(image);
  // A number is answered before GetAvatar returns, so the default is set first and cannot
  // overwrite the requested sprite later.
  GetAvatar(
      JToken::Create(0),
      [ref](engine::SpritePtr s) {
        if (ref) ref->SetSprite(std::move(s));
      },
      false);
  GetAvatar(
      urlOrNum,
      [ref, onDone](engine::SpritePtr s) {
        // The image may be destroyed while the download runs; then nothing is shown and onDone is
        // not called either.
        if (!ref) return;
        ref->SetSprite(s);
        if (onDone) onDone(s);
      },
      keep);
}

engine::SpritePtr AvatarManager::TryGetAvatar(const std::string& url) {
  if (auto it = keepAvatars.find(url); it != keepAvatars.end()) return it->second;
  if (auto it = cleanableAvatars.find(url); it != cleanableAvatars.end()) return it->second;
  return nullptr;
}

void AvatarManager::cleanAvatars() {
  // Dropping the cache's hold frees each texture as soon as no image shows it any more.
  cleanableAvatars.clear();
}

engine::SpritePtr AvatarManager::SpriteFromImageBytes(const std::string& bytes, const std::string& name) {
  if (bytes.empty()) return nullptr;
  // The stream reads straight from the string's memory without a copy, so bytes must stay alive
  // until the image is loaded.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = engine::image_files::Load(rw);
  if (!surface) return nullptr;
  auto texture = engine::Texture::FromSurface(surface, name);
  SDL_FreeSurface(surface);
  // A placeholder texture counts as a failure, so that it never ends up in a cache as someone's
  // avatar.
  if (!texture || texture->isPlaceholder()) return nullptr;
  return engine::Sprite::FromTexture(texture, {0.5f, 0.5f}, 100, name);
}

void AvatarManager::ResetForTests() {
  keepAvatars.clear();
  cleanableAvatars.clear();
}

}  // namespace game
