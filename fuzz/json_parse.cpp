// Fuzzes the JSON reader and the tree builder: any input must end in a JsonException or a tree
// whose compact and indented texts parse again to a tree of the same shape (numbers may change
// kind or last digits: floats keep 7 significant digits and doubles 15).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/json.h"

namespace {

bool SameShape(const game::JToken& a, const game::JToken& b) {
  if (a.Type() != b.Type()) return false;
  switch (a.Type()) {
    case game::JType::Object: {
      const auto& x = static_cast<const game::JObject&>(a);
      const auto& y = static_cast<const game::JObject&>(b);
      if (x.Count() != y.Count()) return false;
      auto j = y.begin();
      for (auto i = x.begin(); i != x.end(); ++i, ++j)
        if (i->first != j->first || !SameShape(*i->second, *j->second)) return false;
      return true;
    }
    case game::JType::Array: {
      const auto& x = static_cast<const game::JArray&>(a);
      const auto& y = static_cast<const game::JArray&>(b);
      if (x.Count() != y.Count()) return false;
      for (int32_t i = 0; i < x.Count(); ++i)
        if (!SameShape(*x[i], *y[i])) return false;
      return true;
    }
    case game::JType::String: return a.AsString() == b.AsString();
    case game::JType::Bool: return a.AsBool() == b.AsBool();
    default: return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Token stream over every document in the input, with the extensions switched per input.
  {
    game::JsonReader reader(text);
    reader.SetAllowComments(size % 2 == 0);
    reader.SetAllowSingleQuotedStrings(size % 3 != 0);
    try {
      while (reader.Read()) (void)reader.Value();
    } catch (const game::JsonException&) {
    }
  }

  game::JTokenPtr tree;
  try {
    tree = game::JToken::Parse(text);
  } catch (const game::JsonException&) {
    return 0;
  }
  if (!tree) return 0;
  std::string compact = tree->ToString();
  std::string pretty = tree->ToFormatString();
  game::JTokenPtr again = game::JToken::Parse(compact);
  if (!again || !SameShape(*tree, *again)) std::abort();
  game::JTokenPtr fromPretty = game::JToken::Parse(pretty);
  if (!fromPretty || fromPretty->ToString() != again->ToString()) std::abort();
  try {
    (void)tree->Get("a.0.b")->OptString();  // a non-numeric part on an array raises by design
  } catch (const game::JInvalidTypeException&) {
  }
  return 0;
}
