/*
 * Turns the resource text into two parallel lists, prices and earnings, that share one index. Load
 * fetches the text and Parse checks it entry by entry, stopping at the first fault with an
 * exception, so a caller gets a complete catalogue or none.
 */
#include "game/economy/plane_catalogue.h"

#include "game/core/u_resources.h"
#include "game/core/jarray.h"
#include "game/core/jvalue.h"

namespace game {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw CatalogueError(std::string("Bad catalogue resource \"") + PlaneCatalogue::kResource + "\": " + what);
}

platform::Decimal ReadAmount(const JTokenPtr& entry, int index, const char* key) {
  JTokenPtr node = (*entry)[key];
  // Built before the checks so that both messages name the spot: index 4 reads as PlaneData[4]
  // (level 5).
  std::string where = "PlaneData[" + std::to_string(index) + "] (level " + std::to_string(index + 1) + ") \"" + key + "\"";
  if (node->Type() == JType::None) Fail(where + " is missing");
  std::optional<std::string> text = node->GetString();
  platform::Decimal value;
  if (!text || !platform::Decimal::TryParse(*text, value) || value.IsNegative())
    Fail(where + " is not a decimal amount: " + (text ? "\"" + *text + "\"" : std::string(JTypeName(node->Type()))));
  return value;
}

}  // namespace

PlaneCatalogue PlaneCatalogue::Parse(std::string_view text, int levelCount) {
  PlaneCatalogue c;
  c.config = JObject::OptParse(text);
  c.otherVer = (*c.config)["OtherVer"]->OptString();
  c.startScale = (*c.config)["StartScale"]->OptBool(true);
  JArrayPtr data = (*c.config)["PlaneData"]->GetArray();
  if (!data) Fail("no \"PlaneData\" array");
  if (data->Count() < levelCount)
    Fail("\"PlaneData\" has " + std::to_string(data->Count()) + " entries for " + std::to_string(levelCount) +
         " plane levels (level " + std::to_string(data->Count() + 1) + " is missing)");
  // Reads entries beyond levelCount too: they lengthen both lists, and a bad one fails the load
  // like any other.
  for (int i = 0; i < data->Count(); ++i) {
    JTokenPtr entry = (*data)[i];
    if (!entry->GetObject()) Fail("PlaneData[" + std::to_string(i) + "] is not an object");
    c.prices.push_back(ReadAmount(entry, i, "price"));
    c.earnings.push_back(ReadAmount(entry, i, "earnings"));
  }
  return c;
}

PlaneCatalogue PlaneCatalogue::Load(int levelCount) {
  std::optional<std::string> text = UResources::LoadText(kResource);
  // A missing resource is parsed as empty text and so fails on the absent "PlaneData" array.
  return Parse(text ? *text : std::string(), levelCount);
}

}  // namespace game
