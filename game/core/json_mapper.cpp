/*
 * Holds the non-template half of the mapper: the converter tables, the locked writer and the text
 * conversions that the header's templates call for each value. Writing runs through WriteShared,
 * whose callback walks the value and asks FindExporter for types that may have a custom converter.
 * Reading asks FindImporter first and falls back to the literal, character and date parsers here.
 * The tables have no lock, so registering or clearing must not overlap with mapping.
 */
#include "game/core/json_mapper.h"

#include <charconv>
#include <cstdio>
#include <mutex>

namespace game {
namespace json_mapper_detail {
namespace {

// std::pair has no standard hash. The factor 31 makes order count, so (A, B) and (B, A) normally
// hash apart.
struct PairHash {
  size_t operator()(const std::pair<std::type_index, std::type_index>& p) const {
    return p.first.hash_code() * 31 + p.second.hash_code();
  }
};

// A function-local static is built on first use, so static initializers elsewhere can register
// converters.
std::unordered_map<std::type_index, AnyExporter>& Exporters() {
  static std::unordered_map<std::type_index, AnyExporter> table;
  return table;
}

std::unordered_map<std::pair<std::type_index, std::type_index>, AnyImporter, PairHash>& Importers() {
  static std::unordered_map<std::pair<std::type_index, std::type_index>, AnyImporter, PairHash> table;
  return table;
}

}  // namespace

// The pointer survives later insertions, since unordered_map never moves its elements, but
// clearing the table invalidates it.
const AnyExporter* FindExporter(std::type_index type) {
  auto& table = Exporters();
  if (table.empty()) return nullptr;
  auto it = table.find(type);
  return it == table.end() ? nullptr : &it->second;
}

void AddExporter(std::type_index type, AnyExporter exporter) { Exporters()[type] = std::move(exporter); }

const AnyImporter* FindImporter(std::type_index json, std::type_index value) {
  auto& table = Importers();
  if (table.empty()) return nullptr;
  auto it = table.find({json, value});
  return it == table.end() ? nullptr : &it->second;
}

void AddImporter(std::type_index json, std::type_index value, AnyImporter importer) {
  Importers().insert_or_assign({json, value}, std::move(importer));
}

// The mutex is not recursive, so the callback must write to the writer it is given and never call
// back into WriteShared.
std::string WriteShared(bool pretty, const std::function<void(JsonWriter&)>& write) {
  static std::mutex mutex;
  static JsonWriter writer;
  std::lock_guard<std::mutex> lock(mutex);
  writer.Reset();
  writer.SetPrettyPrint(pretty);
  try {
    write(writer);
  } catch (...) {
    // Drops the half-written text before the exception leaves.
    writer.Reset();
    throw;
  }
  std::string text = writer.TakeString();
  writer.Reset();
  return text;
}

// A scalar ends the loop after one token, at depth 0. For [1,[2]] the depth runs 1, 1, 2, 2, 1, 0.
void SkipValue(JsonReader& reader) {
  int depth = 0;
  do {
    if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
    JsonToken t = reader.Token();
    if (t == JsonToken::ObjectStart || t == JsonToken::ArrayStart) ++depth;
    if (t == JsonToken::ObjectEnd || t == JsonToken::ArrayEnd) --depth;
  } while (depth > 0);
}

// Raises std::overflow_error, which a handler for JsonException does not catch.
void ThrowOverflow(std::string_view value, const std::string& type) {
  throw std::overflow_error("Value " + std::string(value) + " is out of range for type " + type);
}

std::optional<char32_t> SingleCodePoint(const std::string& text) {
  if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) return static_cast<char32_t>(text[0]);
  if (text.empty()) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  uint32_t cp;
  size_t n = json_utf8::Decode(p, p + text.size(), cp);
  // The decoded length must cover the whole text: "é" uses 2 of 2 bytes and passes, "ab" uses 1 of
  // 2 and fails.
  if (n == 0 || n != text.size()) return std::nullopt;
  return static_cast<char32_t>(cp);
}

bool IsIntegerLiteral(std::string_view text) {
  return !text.empty() && text.find_first_of(".eE") == std::string_view::npos;
}

std::optional<uint64_t> UnsignedLiteral(std::string_view text) {
  if (!IsIntegerLiteral(text)) return std::nullopt;
  uint64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars takes no minus sign for unsigned types and reports overflow, so "-1" and
  // "18446744073709551616" both give nothing.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatDateTime(JsonDateTime t) {
  using namespace std::chrono;
  // floor rounds towards earlier days, keeping the time of day non-negative before 1970: -1 second
  // becomes 12/31/1969 23:59:59.
  sys_days day = floor<days>(t);
  year_month_day ymd(day);
  hh_mm_ss<seconds> time(t - day);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return buf;
}

JsonDateTime ParseDateTime(std::string_view text) {
  using namespace std::chrono;
  std::string s(json_text::Trim(text));
  unsigned mo = 0, d = 0;
  int y = 0, h = 0, mi = 0, sec = 0;
  char tail = 0;
  // The final %c only matches leftover text, so a full date and time followed by anything counts 7
  // and is refused.
  int n = std::sscanf(s.c_str(), "%2u/%2u/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &sec, &tail);
  bool ok = n == 6 || n == 3;
  if (!ok) {
    // The first attempt may have filled some of these; a date alone must mean midnight.
    h = mi = sec = 0;
    char sep = 0;
    n = std::sscanf(s.c_str(), "%4d-%2u-%2u%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &sec, &tail);
    ok = n == 3 || (n == 7 && (sep == 'T' || sep == ' '));
  }
  year_month_day ymd{year(y), month(mo), day(d)};
  if (!ok || !ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    throw JsonException("String '" + s + "' was not recognized as a valid date and time");
  return sys_days(ymd) + hours(h) + minutes(mi) + seconds(sec);
}

}  // namespace json_mapper_detail

void JsonMapper::UnregisterExporters() { json_mapper_detail::Exporters().clear(); }
void JsonMapper::UnregisterImporters() { json_mapper_detail::Importers().clear(); }

}  // namespace game
