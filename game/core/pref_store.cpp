/*
 * Converts between the kind of entry found in PlayerPrefs and the type the caller asks for.
 * Setters write straight through, with 64-bit integers and doubles turned into text first. Getters
 * look at the entry's kind, fall back on its text and parse that strictly; text that does not
 * parse goes to ReportCorrupt and the caller gets its default. Scope wraps the store's Begin,
 * Commit and Rollback, and RolledBack tells caches when to read again.
 */
#include "game/core/pref_store.h"

#include <charconv>

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace game {
namespace {

using engine::PlayerPrefs;

std::string_view Trim(std::string_view t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

}  // namespace

void PrefStore::SetInt(std::string_view key, int32_t value) { PlayerPrefs::SetInt(key, value); }
// ReadInt returns nothing both for an absent key and for an unreadable one, so HasKey decides
// whether there is anything to report.
int32_t PrefStore::GetInt(std::string_view key, int32_t def) {
  std::string bad;
  if (auto v = ReadInt(key, &bad)) return *v;
  if (PlayerPrefs::HasKey(key)) ReportCorrupt(key, bad, "an integer");
  return def;
}

void PrefStore::SetLong(std::string_view key, int64_t value) {
  PlayerPrefs::SetString(key, LongText(value));
}

int64_t PrefStore::GetLong(std::string_view key, int64_t def) {
  if (!PlayerPrefs::HasKey(key)) return def;
  // Reading through text also serves an integer entry: an Int 7 comes back as "7" and parses to 7.
  std::string text = GetString(key, LongText(def));
  if (auto v = ParseLong(text)) return *v;
  ReportCorrupt(key, text, "a 64-bit integer");
  return def;
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(key, value);
}
std::string PrefStore::GetString(std::string_view key, std::string_view def) {
  auto& db = PlayerPrefs::Database();
  // An absent key counts as text, so that the store's own string read supplies `def`.
  switch (db.KindOf(key).value_or(engine::PrefKind::String)) {
    case engine::PrefKind::Int: return std::to_string(db.GetInt(key));
    case engine::PrefKind::Float: return DoubleText(db.GetFloat(key));
    default: return db.GetString(key, def);
  }
}

void PrefStore::SetBool(std::string_view key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
// Only a stored 1 is true: 0, 2 and -1 read as false, while an absent or corrupt entry gives
// `def`.
bool PrefStore::GetBool(std::string_view key, bool def) {
  return GetInt(key, def ? 1 : 0) == 1;
}

void PrefStore::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
float PrefStore::GetFloat(std::string_view key, float def) {
  auto& db = PlayerPrefs::Database();
  auto kind = db.KindOf(key);
  if (!kind) return def;
  if (*kind == engine::PrefKind::Float) return db.GetFloat(key);
  std::string text = GetString(key);
  if (auto v = ParseDouble(text)) return static_cast<float>(*v);
  ReportCorrupt(key, text, "a number");
  return def;
}

void PrefStore::SetDouble(std::string_view key, double value) {
  PlayerPrefs::SetString(key, DoubleText(value));
}

double PrefStore::GetDouble(std::string_view key, double def) {
  if (!PlayerPrefs::HasKey(key)) return def;
  std::string text = GetString(key, DoubleText(def));
  if (auto v = ParseDouble(text)) return *v;
  ReportCorrupt(key, text, "a number");
  return def;
}

std::optional<int32_t> PrefStore::ReadInt(std::string_view key, std::string* bad) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  auto& db = PlayerPrefs::Database();
  if (db.KindOf(key) == engine::PrefKind::Int) return db.GetInt(key);
  // Text or a float where an integer belongs: whole numbers written as text still read.
  std::string text = db.KindOf(key) == engine::PrefKind::Float ? DoubleText(db.GetFloat(key)) : db.GetString(key);
  // The range is checked before the narrowing cast: "2147483648" fits 64 bits but is one above
  // INT32_MAX, so it is refused instead of wrapping. A float entry of 3 gives "3" and reads; 2.5
  // does not.
  if (auto v = ParseLong(text); v && *v >= INT32_MIN && *v <= INT32_MAX) return static_cast<int32_t>(*v);
  if (bad) *bad = text;
  return std::nullopt;
}

bool PrefStore::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }
void PrefStore::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(key); }
void PrefStore::DeleteAll() { PlayerPrefs::DeleteAll(); }
void PrefStore::Save() { PlayerPrefs::Save(); }

std::string PrefStore::LongText(int64_t value) { return std::to_string(value); }

std::string PrefStore::DoubleText(double value) {
  // The longest such text, as in -1.7976931348623157e+308, has 24 characters, so the conversion
  // cannot run out of room.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
  return std::string(buf, r.ptr);
}

std::optional<int64_t> PrefStore::ParseLong(std::string_view text) {
  text = Trim(text);
  // from_chars takes neither leading blanks nor a plus sign, hence the trimming: " +12 " gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "12abc" leaves characters over and a value beyond 64 bits
  // sets ec, so both give nothing.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// As strict as ParseLong. from_chars ignores the locale, so the decimal mark is a point
// everywhere, as DoubleText writes it.
std::optional<double> PrefStore::ParseDouble(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

void PrefStore::ReportCorrupt(std::string_view key, std::string_view text, std::string_view what) {
  ReportCorrupt(key, text, what, "the default");
}

void PrefStore::ReportCorrupt(std::string_view key, std::string_view text, std::string_view what,
                              std::string_view used) {
  std::string k(key);
  // The log shows at most 200 bytes, while the copy under the second key is whole. The original
  // entry is not changed, so a later read reports it again.
  engine::Log::Error("stored value of \"" + k + "\" is not " + std::string(what) + ": \"" +
                     std::string(text.substr(0, 200)) + "\"; using " + std::string(used) +
                     ", the text is kept under \"" + k + "_corrupt\"");
  try {
    PlayerPrefs::SetString(k + "_corrupt", text);
  } catch (const engine::PrefsError& e) {
    engine::Log::Error(e.what());  // a read never fails; the bad text stays under its own key
  }
}

namespace {
// Asks the caches and views to read the store again once nothing is left of the transaction.
void AfterRollback() {
  // While an outer transaction is open the stored values are not settled, so the signal waits
  // until none is left.
  if (!PlayerPrefs::IsOpen() || !PlayerPrefs::Database().InTransaction()) PrefStore::RolledBack().Emit();
}
}  // namespace

engine::Signal<>& PrefStore::RolledBack() {
  static engine::Signal<> rolledBack;
  return rolledBack;
}

PrefStore::Scope::Scope() { PlayerPrefs::Begin(); }

PrefStore::Scope::~Scope() {
  if (done_) return;
  try {
    engine::Log::Warning("a store transaction ended without its commit: its writes are taken back");
    Rollback();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("taking back a store transaction failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("taking back a store transaction failed with an unknown exception");
  }
}

void PrefStore::Scope::Commit() {
  if (done_) return;
  // Set before the call: if the store's commit throws, nothing later tries to roll the same scope
  // back again.
  done_ = true;
  try {
    PlayerPrefs::Commit();
  } catch (...) {
    AfterRollback();
    throw;
  }
}

void PrefStore::Scope::Rollback() {
  if (done_) return;
  done_ = true;
  // The store goes back first, so that listeners of RolledBack read the restored values.
  PlayerPrefs::Rollback();
  AfterRollback();
}

}  // namespace game
