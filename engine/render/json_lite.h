// A small JSON document for the engine's own data files (atlas indexes), read with the platform's
// JSON reader; the engine does not depend on the game's document model.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::jsonlite {

struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::vector<std::pair<std::string, Value>> object;  // in document order

  const Value* Find(const std::string& key) const;
  double NumberOr(const std::string& key, double fallback) const;
  std::string StringOr(const std::string& key, const std::string& fallback) const;
  bool isObject() const { return kind == Kind::Object; }
  bool isArray() const { return kind == Kind::Array; }
  bool isNumber() const { return kind == Kind::Number; }
};

// Parses a whole document; on failure returns nothing and sets `error` (with the byte offset).
std::optional<Value> Parse(const std::string& text, std::string* error = nullptr);

// Appends `s` as a JSON string literal (quotes and escapes) to `out`.
void AppendQuoted(std::string& out, const std::string& s);

}  // namespace engine::jsonlite
