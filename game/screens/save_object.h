// The saved field: planes and unopened gift boxes by slot, stored as compact JSON under
// "saved_list_planes": {"listPlanes":[{"level":3,"flying":false,"parkingIndex":0}],
// "listBoxes":[{"planeLevel":2,"parkingIndex":1,"higherBox":false}]}.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/json_mapper.h"

namespace game {

struct PlaneObject {
  int32_t level = 1;
  bool flying = false;
  int32_t parkingIndex = 0;
  AERO_JSON_RECORD(PlaneObject, AERO_JSON_FIELD(level), AERO_JSON_FIELD(flying), AERO_JSON_FIELD(parkingIndex))
};

struct BoxObject {
  int32_t planeLevel = 1;
  int32_t parkingIndex = 0;
  bool higherBox = false;
  AERO_JSON_RECORD(BoxObject, AERO_JSON_FIELD(planeLevel), AERO_JSON_FIELD(parkingIndex), AERO_JSON_FIELD(higherBox))
};

struct SaveObject {
  std::vector<PlaneObject> listPlanes;
  std::vector<BoxObject> listBoxes;
  AERO_JSON_RECORD(SaveObject, AERO_JSON_FIELD(listPlanes), AERO_JSON_FIELD(listBoxes))

  // Set by Load when the stored text did not read whole and was kept under the corrupt key.
  bool keptAsCorrupt = false;

  static constexpr std::string_view kEmpty = "{\"listPlanes\":[],\"listBoxes\":[]}";

  std::string ToJson() const;
  // The record in `text`, or nothing when the text is not a saved field.
  static std::optional<SaveObject> Parse(std::string_view text, std::string* error = nullptr);
  // Reads the stored record. A record that does not read is logged and its text kept under
  // "saved_list_planes_corrupt"; every plane and box entry that still reads is kept (and stored
  // again), and only when none does the field starts empty.
  static SaveObject Load();
  // Keeps the stored text under "saved_list_planes_corrupt" (logged with `why`) before entries that
  // the field cannot take are left out of it.
  static void KeepAsCorrupt(const std::string& why);
  void Store() const;
};

}  // namespace game
