/*
 * Moves the saved planes and boxes between memory and PrefStore as JSON, and rescues what it can
 * from text that does not parse. Load first tries Parse on the whole text; if that fails, ReadTree
 * looks for a readable object in it and ReadEntries converts the lists entry by entry. The
 * original text goes under the corrupt key before the main key is overwritten.
 */
#include "game/screens/save_object.h"

#include <exception>

#include "engine/log.h"
#include "game/core/json.h"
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
    // A null record comes back empty without an exception, so it gets its own message here.
    if (!out && error) *error = "the record is null";
    return out;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

namespace {

// The record's tree, read leniently: text after the record's closing brace is left out.
JObjectPtr ReadTree(const std::string& text) {
  if (JObjectPtr o = JObject::OptParse(text, nullptr)) return o;
  // Cuts the text at each closing brace, from the last one backwards, until a piece parses. The
  // end > 0 test matters because at zero end - 1 would wrap to npos and restart the search from
  // the end.
  for (size_t end = text.rfind('}'); end != std::string::npos && end > 0; end = text.rfind('}', end - 1))
    if (JObjectPtr o = JObject::OptParse(std::string_view(text).substr(0, end + 1), nullptr)) return o;
  return nullptr;
}

// Each entry of `list` that reads as a T goes into `out`; the others are counted in `bad`.
template <class T>
void ReadEntries(const JObjectPtr& record, const char* list, std::vector<T>* out, std::vector<std::string>* bad) {
  JTokenPtr token = (*record)[list];
  if (token->Type() == JType::None) return;
  JArrayPtr entries = token->OptArray(nullptr);
  if (!entries) {
    bad->push_back(std::string(list) + " " + token->ToString());
    return;
  }
  for (const JTokenPtr& entry : *entries) {
    std::optional<T> value;
    try {
      // Each entry is converted from its own text, so one that throws costs only itself.
      value = JsonMapper::ToObject<T>(entry->ToString());
    } catch (const std::exception&) {
    }
    if (value) out->push_back(*value);
    else bad->push_back(entry->ToString());
  }
}

}  // namespace

SaveObject SaveObject::Load() {
  std::string text = PrefStore::GetString(kKey, kEmpty);
  std::string error;
  if (std::optional<SaveObject> record = Parse(text, &error)) return *record;
  // Every entry that still reads is kept; the stored text as it was goes under the corrupt key.
  SaveObject kept;
  std::vector<std::string> bad;
  if (JObjectPtr tree = ReadTree(text)) {
    ReadEntries(tree, "listPlanes", &kept.listPlanes, &bad);
    ReadEntries(tree, "listBoxes", &kept.listBoxes, &bad);
  }
  PrefStore::SetString(kCorruptKey, text);
  if (kept.listPlanes.empty() && kept.listBoxes.empty()) {
    engine::Log::Error(std::string("The saved field \"") + kKey + "\" does not read (" + error +
                       "); its text is kept under \"" + kCorruptKey + "\" and the field starts empty");
    // With a valid empty record stored, the next Load takes the normal path instead of repeating
    // the rescue.
    PrefStore::SetString(kKey, kEmpty);
    return {};
  }
  std::string list;
  for (const std::string& b : bad) list += (list.empty() ? "" : ", ") + b;
  engine::Log::Error(std::string("The saved field \"") + kKey + "\" reads only in part (" + error + "); " +
                     std::to_string(kept.listPlanes.size()) + " planes and " + std::to_string(kept.listBoxes.size()) +
                     " boxes are kept, the entries that do not read (" + (list.empty() ? "none" : list) +
                     ") are in the text kept under \"" + kCorruptKey + "\"");
  kept.Store();
  // Not among the record's JSON fields, so the flag lives only in the returned object.
  kept.keptAsCorrupt = true;
  return kept;
}

// Has to be called before Store, which replaces the text copied here. The main key is left alone,
// but an earlier corrupt copy is overwritten.
void SaveObject::KeepAsCorrupt(const std::string& why) {
  std::string text = PrefStore::GetString(kKey, kEmpty);
  engine::Log::Error(std::string("The saved field \"") + kKey + "\": " + why + "; its text is kept under \"" +
                     kCorruptKey + "\"");
  PrefStore::SetString(kCorruptKey, text);
}

void SaveObject::Store() const { PrefStore::SetString(kKey, ToJson()); }

}  // namespace game
