// The plane catalogue read from the "Config" resource: base price and earnings of every level.
//
// A catalogue that cannot serve every plane level is a content error of the build: reading it throws
// CatalogueError with one message naming the resource and the entry at fault.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/jobject.h"
#include "platform/decimal.h"

namespace game {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlaneCatalogue {
  static constexpr const char* kResource = "Config";

  std::string otherVer;   // "OtherVer", empty when absent
  bool startScale = true; // "StartScale"
  std::vector<platform::Decimal> prices;    // per catalogue index
  std::vector<platform::Decimal> earnings;  // coins per second at airline level 1
  JObjectPtr config;      // the parsed resource

  // Reads the resource text (unreadable text reads as an empty object). Needs a "PlaneData" array of
  // at least `levelCount` objects whose "price" and "earnings" are decimal texts.
  static PlaneCatalogue Parse(std::string_view text, int levelCount);
  // Loads the "Config" resource and parses it.
  static PlaneCatalogue Load(int levelCount);
};

}  // namespace game
