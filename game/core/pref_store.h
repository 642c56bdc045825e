// Typed game values over the device preference store. Integers and booleans use the store's integer
// entries, floats its float entries, text its text entries; 64-bit integers and doubles are kept as
// text (decimal digits, and the shortest text that reads back to the same double).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class PrefStore {
 public:
  // A scoped store transaction: one game action's writes become one commit, all or none.
  //
  //   {
  //     auto tx = PrefStore::Transaction();
  //     CurrencyController::DecreaseCoin(price);  // any setters: Utils, PrefStore, currencies, GameData
  //     Pricing::SetPrice(index);
  //     home->SaveGame();                         // the field record too, when the action changes it
  //   }                                           // <- everything is committed here, as one write
  //
  // - Leaving the scope normally commits. A refused commit (full disk, damaged file) takes everything
  //   back and throws engine::PrefsError from the end of the scope: catch it around the scope, put
  //   back what the action changed on screen, and tell the player (the usual failure tip).
  // - Leaving the scope by an exception (a refused write inside, or any other) takes back every store
  //   write made since the scope opened, and the game's cached values (Utils, the currencies,
  //   GameData) with them: every read then returns what is stored. The exception goes on.
  // - `tx.Commit()` commits before the end of the scope (and throws as above); `tx.Rollback()` takes
  //   everything back on purpose.
  // - Scopes nest: an inner scope joins the outermost one, which alone commits. An inner scope left by
  //   an exception that is then caught still makes the outermost commit fail and take everything back.
  // - Flushes (`Save`) asked for inside a scope happen after its commit.
  class Scope {
   public:
    Scope();
    ~Scope() noexcept(false);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void Commit();
    void Rollback();

   private:
    int exceptions_;
    bool done_ = false;
  };
  [[nodiscard]] static Scope Transaction() { return Scope(); }
  // Called after an outermost transaction was taken back: the owner of a cache of stored values drops
  // it (and tells its listeners), a view shows the stored values again. Callbacks run in the order
  // their owners first registered (caches register at their first use, before any view); one per
  // `owner`, a later one replaces it.
  static void OnRollback(std::string_view owner, std::function<void()> dropCache);

  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static void SetLong(std::string_view key, int64_t value);
  static int64_t GetLong(std::string_view key, int64_t def = 0);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool def = false);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double def = 0.0);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes the store to disk.
  static void Save();

  // Text forms of the stored numbers.
  static std::string LongText(int64_t value);
  static std::string DoubleText(double value);
  static std::optional<int64_t> ParseLong(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);

  // A stored number whose text does not read back: logs an error naming the key and keeps the text
  // under key + "_corrupt", so that a person can recover it. The caller then uses its default.
  static void ReportCorrupt(std::string_view key, std::string_view text, std::string_view what);
  // The same for a value that reads but cannot occur in play; `used` is what the game goes on with.
  static void ReportCorrupt(std::string_view key, std::string_view text, std::string_view what,
                            std::string_view used);

  // The raw entry of an integer key: nothing when absent, else the integer, or (in `bad`) the text
  // of an entry that is not a 32-bit integer.
  static std::optional<int32_t> ReadInt(std::string_view key, std::string* bad);
};

}  // namespace game
