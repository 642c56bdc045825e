#include "game/screens/save_object.h"

#include <exception>

#include "engine/log.h"
#include "game/core/pref_store.h"

namespace game {

namespace {
constexpr const char* kKey = "saved_list_planes";
constexpr const char* kCorruptKey = "saved_list_planes_corrupt";
}  // namespace

std::string SaveObject::ToJson() const { return JsonMapper::ToJson(*this); }

std::optional<SaveObject> SaveObject::Parse(std::string_view text, std::string* error) {
  try {
    std::optional<SaveObject> out = JsonMapper::ToObject<SaveObject>(text);
    if (!out && error) *error = "the record is null";
    return out;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

SaveObject SaveObject::Load() {
  std::string text = PrefStore::GetString(kKey, kEmpty);
  std::string error;
  if (std::optional<SaveObject> record = Parse(text, &error)) return *record;
  engine::Log::Error(std::string("The saved field \"") + kKey + "\" does not read (" + error +
                     "); its text is kept under \"" + kCorruptKey + "\" and the field starts empty");
  PrefStore::SetString(kCorruptKey, text);
  PrefStore::SetString(kKey, kEmpty);
  return {};
}

void SaveObject::Store() const { PrefStore::SetString(kKey, ToJson()); }

}  // namespace game
