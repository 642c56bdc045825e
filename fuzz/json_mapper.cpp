// Fuzzes the object mapper reading into a small record: any input must end in a JsonException,
// a range error, or a record that writes and reads back to the same text (the float member may
// change in its last digit and is left out of the comparison).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/json_mapper.h"

namespace {

enum class Kind : int32_t { A = 0, B = 1 };

struct Item {
  int32_t id = 0;
  std::string name;
  AERO_JSON_RECORD(Item, AERO_JSON_FIELD(id), AERO_JSON_FIELD(name))
};

struct Save {
  int32_t level = 0;
  int64_t coins = 0;
  float speed = 0;
  bool sound = false;
  uint16_t slots = 0;
  Kind kind = Kind::A;
  std::optional<int32_t> bonus;
  std::vector<Item> items;
  std::map<std::string, int32_t> counts;
  std::vector<std::vector<int64_t>> grid;
  std::string note;
  AERO_JSON_RECORD(Save, AERO_JSON_FIELD(level), AERO_JSON_FIELD(coins), AERO_JSON_FIELD(speed),
                   AERO_JSON_FIELD(sound), AERO_JSON_FIELD(slots), AERO_JSON_FIELD(kind), AERO_JSON_FIELD(bonus),
                   AERO_JSON_FIELD(items), AERO_JSON_FIELD(counts), AERO_JSON_FIELD(grid), AERO_JSON_FIELD(note))
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<Save> save;
  try {
    game::JsonReader reader(text);
    reader.SetSkipNonMembers(size % 2 == 0);
    save = game::JsonMapper::ToObject<Save>(reader);
  } catch (const game::JsonException&) {
    return 0;
  } catch (const std::overflow_error&) {
    return 0;
  }
  if (!save) return 0;
  std::string written = game::JsonMapper::ToJson(*save);
  std::optional<Save> again = game::JsonMapper::ToObject<Save>(written);
  if (!again) std::abort();
  again->speed = save->speed = 0;
  if (game::JsonMapper::ToJson(*again) != game::JsonMapper::ToJson(*save)) std::abort();
  return 0;
}
