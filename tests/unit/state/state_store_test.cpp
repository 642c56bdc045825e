/*
 * Checks how game state is kept: typed values go through a cache into a key-value store, and times
 * are measured against a clock the tests move by hand. Many tests write raw entries behind the
 * cache, clear the cache to imitate a new start, and then read through the game's getters. Values
 * that cannot be right must be logged, copied aside and replaced, while readable ones of an
 * unexpected kind are accepted. Time formatting, the percent draw and the shared configuration
 * record are covered at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/c_utils.h"
#include "game/core/game_config.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "game/core/utils.h"

namespace {

using engine::PlayerPrefs;
using game::CUtils;
using game::PrefStore;
using game::TimeUtil;
using game::Utils;
using platform::Decimal;

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC

// Each test starts with an in-memory store, an empty cache and a clock that stands at kNow until
// the test moves it.
class StateStore : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::OpenInMemory();
    Utils::ResetForTests();
    engine::Clock::SetSource(&clock_);
  }
  void TearDown() override {
    // The clock is a member of the fixture, so the global source must let go of it before the
    // fixture is destroyed.
    engine::Clock::SetSource(nullptr);
    Utils::ResetForTests();
    // The configuration is one record shared by the whole process; without this reset a value
    // changed by one test would reach the next.
    game::ConfigController::ResetForTests();
    PlayerPrefs::Close();
  }
  // The constructor takes milliseconds, whereas SetUnixSeconds in the tests below takes seconds.
  engine::ManualClock clock_{kNow * 1000};
};

// The getters run while the table is being built, so by the final check the player level has
// already been read once and must still have left no key behind.
TEST_F(StateStore, FreshInstall) {
  const struct {
    const char* what;
    int32_t got, want;
  } ints[] = {
      {"player level", Utils::GetPlayerLevel(), 1},
      {"experience", Utils::GetXPPoint(), 0},
      {"experience needed", Utils::GetPassLevelPoint(), 10},
      {"parking slots", Utils::GetNumOfPlaces(), 4},
      {"buy index", Utils::GetCurrentPlaneIndex(), 0},
      {"unlocked plane", Utils::GetUnlockedPlaneLevel(), 1},
      {"airline", Utils::GetUnlockedAirlineLevel(), 1},
      {"bought planes", Utils::GetBuyedPlane(), 0},
      {"rubies", Utils::GetInt("TotalRuby", 0), 0},
  };
  for (const auto& c : ints) EXPECT_EQ(c.got, c.want) << c.what;
  // The starting balance is the default passed by the caller, not a stored value.
  EXPECT_EQ(Utils::GetDecimal("TotalCoin", 10000).ToString(), "10000");
  EXPECT_FALSE(Utils::GetMergedPlane());
  EXPECT_FALSE(Utils::GetRunnedPlane());
  EXPECT_FALSE(Utils::IsGuideDone());
  EXPECT_FALSE(Utils::IsSpeedX2());
  // With no stamp stored, the time away is zero and not the whole time since 1970.
  EXPECT_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0.0);
  // Reads alone never write defaults into the store.
  EXPECT_FALSE(PlayerPrefs::HasKey("player_level"));
}

TEST_F(StateStore, StorageForms) {
  // The smallest 64-bit value is the hard case for text conversion, because its magnitude does not
  // fit a positive int64_t.
  PrefStore::SetLong("l", std::numeric_limits<int64_t>::min());
  PrefStore::SetBool("b", true);
  PrefStore::SetFloat("f", 1.07f);
  EXPECT_EQ(PlayerPrefs::GetString("l"), "-9223372036854775808");
  EXPECT_EQ(PrefStore::GetLong("l"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
  EXPECT_EQ(PrefStore::GetFloat("f"), 1.07f);

  // Doubles are stored as text and must come back bit for bit, from the smallest positive value,
  // 5e-324, up to 1e300. The default of 9.0 is not in the list, so a failed read cannot pass for a
  // good one.
  for (double d : {0.1, 1.0 / 3.0, 1767225600.123, -2.5e-300, 5e-324, 1e300, 0.0}) {
    PrefStore::SetDouble("d", d);
    EXPECT_EQ(PrefStore::GetDouble("d", 9.0), d) << PlayerPrefs::GetString("d");
  }
  PrefStore::SetDouble("d", 0.1);
  // The text is the short form that still reads back exactly, not a long run of digits.
  EXPECT_EQ(PlayerPrefs::GetString("d"), "0.1");

  // Booleans are true only for a stored 1; flags likewise.
  for (int stored : {0, 1, 2, -1}) {
    PlayerPrefs::SetInt("b", stored);
    PlayerPrefs::SetInt("merged_plane", stored);
    // Utils caches the flag, so without this reset the later passes would see the first pass's
    // answer.
    Utils::ResetForTests();
    // The default is true, so a stored 0, 2 or -1 has to win over it; the default counts only when
    // the key is absent.
    EXPECT_EQ(PrefStore::GetBool("b", true), stored == 1) << stored;
    EXPECT_EQ(Utils::GetMergedPlane(), stored == 1) << stored;
  }
  EXPECT_TRUE(PrefStore::GetBool("absent", true));

  Utils::SetSpeedX2Time(kNow + 60);
  // This is 2^96 - 1, too large for a 64-bit integer or an exact double, so the price has to be
  // kept as decimal text.
  Utils::SetDecimal("plane_price_12", Decimal::Parse("79228162514264337593543950335"));
  Utils::SetReturnedPlane();
  EXPECT_EQ(PlayerPrefs::GetString("speed_x2"), "1767225660");
  EXPECT_EQ(PlayerPrefs::GetString("plane_price_12"), "79228162514264337593543950335");
  EXPECT_EQ(PlayerPrefs::GetInt("returned_plane"), 1);
  // The returned-plane flag alone finishes the guide: merged_plane still holds -1 from the loop,
  // which reads as false.
  EXPECT_TRUE(Utils::IsGuideDone());
}

TEST_F(StateStore, CacheAnswersRepeatedReads) {
  // Even a miss is cached. The default 0 returned here is what the later read gives, although the
  // store holds 900 by then.
  EXPECT_EQ(Utils::GetDecimal("plane_price_3", 0), Decimal(0));
  EXPECT_FALSE(PlayerPrefs::HasKey("plane_price_3"));
  Utils::SetPlayerLevel(5);
  EXPECT_EQ(Utils::GetPlayerLevel(), 5);

  // Another writer goes around the cache: cached reads keep the first value.
  PlayerPrefs::SetString("plane_price_3", "900");
  PlayerPrefs::SetInt("player_level", 9);
  EXPECT_EQ(Utils::GetDecimal("plane_price_3", 0), Decimal(0));
  EXPECT_EQ(Utils::GetPlayerLevel(), 5);

  // A new process (empty cache) reads the store.
  Utils::ResetForTests();
  EXPECT_EQ(Utils::GetDecimal("plane_price_3", 0), Decimal(900));
  EXPECT_EQ(Utils::GetPlayerLevel(), 9);
}

// The boost is on while its end is later than the current whole second, so an end equal to now is
// already over.
TEST_F(StateStore, SpeedBoostEndsAtTheStoredSecond) {
  const struct {
    int64_t end;
    bool on;
  } cases[] = {{kNow, false}, {kNow + 1, true}, {kNow - 1, false}, {0, false}};
  for (const auto& c : cases) {
    Utils::SetSpeedX2Time(c.end);
    EXPECT_EQ(Utils::IsSpeedX2(), c.on) << c.end - kNow;
  }
  // The clock now stands at kNow + 0.999, which still counts as kNow; an end at kNow + 1 is
  // therefore in the future.
  clock_.Advance(0.999);  // still the same whole second
  Utils::SetSpeedX2Time(kNow + 1);
  EXPECT_TRUE(Utils::IsSpeedX2());
}

// A boost bought with the clock set ahead keeps, once the clock is set back, only what it had left.
TEST_F(StateStore, SpeedBoostNeverRunsLongerThanItHadLeft) {
  clock_.SetUnixSeconds(kNow + 365 * 86400);  // a year ahead
  // The end lies 150 seconds ahead of the shifted clock. That remainder must be stored along with
  // the end, since the end alone reads as more than a year away once the clock is back.
  Utils::SetSpeedX2Time(kNow + 365 * 86400 + 150);
  clock_.SetUnixSeconds(kNow);
  Utils::ResetForTests();  // the next start
  engine::LogCapture log;
  EXPECT_EQ(Utils::GetSpeedX2Time(), kNow + 150);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "speed boost"));
  // The shortened end is written back as well, so the correction outlasts the cache.
  EXPECT_EQ(PlayerPrefs::GetString("speed_x2"), std::to_string(kNow + 150));
  clock_.Advance(100);  // time passing shortens it as usual
  // The end stays where it is while time passes: after 100 seconds, 50 of the 150 are left.
  EXPECT_EQ(Utils::GetSpeedX2Time(), kNow + 150);

  // An end kept by an earlier version, without what it had left: at most a week from now.
  PlayerPrefs::DeleteAll();
  Utils::ResetForTests();
  // Only the end is written here, with no remainder beside it. One day ahead is within the week
  // allowed, so it is taken as it stands.
  PlayerPrefs::SetString("speed_x2", std::to_string(kNow + 86400));
  EXPECT_EQ(Utils::GetSpeedX2Time(), kNow + 86400);
  PlayerPrefs::SetString("speed_x2", "4102444800");  // 2100
  Utils::ResetForTests();
  // The limit counts from the current time, which is kNow + 100 after the advance above, so the
  // expected value is built from the clock and not from kNow.
  EXPECT_EQ(Utils::GetSpeedX2Time(), TimeUtil::Timestamp() + 7 * 86400);
}

TEST_F(StateStore, UnlockSignalRunsBetweenCacheAndStoreWrite) {
  // Puts 2 into the store before anyone listens, so the handler can tell the old stored value from
  // the new cached one.
  Utils::SetUnlockedPlaneLevel(2);
  std::vector<std::string> seen;
  engine::Connection unlocked = Utils::PlaneLevelUnlocked().Connect([&](int32_t level) {
    // Between the cache write and the store write.
    seen.push_back("refresh " + std::to_string(level) + " cache " +
                   std::to_string(Utils::GetUnlockedPlaneLevel()) + " store " +
                   std::to_string(PlayerPrefs::GetInt("unlocked_plane")));
  });
  Utils::SetUnlockedPlaneLevel(7);
  // The handler runs once and sees the new level through the getter while the store still holds 2.
  // Listeners should use the getter: the stored value lags behind until they have returned.
  EXPECT_EQ(seen, (std::vector<std::string>{"refresh 7 cache 7 store 2"}));
  EXPECT_EQ(PlayerPrefs::GetInt("unlocked_plane"), 7);
}

// A number that cannot be parsed gives the caller's default, logs an error naming the key and
// leaves the original text under a second key. The long speed_x2 value consists of digits only but
// exceeds the int64_t maximum of 9223372036854775807, so it counts as unreadable too.
TEST_F(StateStore, UnreadableNumbersFallBackAndAreKept) {
  PlayerPrefs::SetString("TotalCoin", "12abc");
  PlayerPrefs::SetString("plane_price_4", "");
  PlayerPrefs::SetString("speed_x2", "99999999999999999999");
  PlayerPrefs::SetString("WatchAdTime", "soon");
  PlayerPrefs::SetString("offline_earning_time", "yesterday");
  // Capturing starts before the first read, because that is when the damage is noticed and logged.
  engine::LogCapture log;

  EXPECT_EQ(Utils::GetDecimal("TotalCoin", 10000), Decimal(10000));
  EXPECT_EQ(Utils::GetDecimal("plane_price_4", 0), Decimal(0));
  EXPECT_EQ(Utils::GetSpeedX2Time(), 0);
  EXPECT_EQ(PrefStore::GetLong("WatchAdTime", 0), 0);
  EXPECT_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0.0);

  const struct {
    const char* key;
    const char* text;
  } kept[] = {{"TotalCoin", "12abc"}, {"plane_price_4", ""}, {"speed_x2", "99999999999999999999"},
              {"WatchAdTime", "soon"}, {"offline_earning_time", "yesterday"}};
  for (const auto& k : kept) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("\"") + k.key + "\"")) << k.key;
    // The default "missing" shows up when no copy was kept at all.
    EXPECT_EQ(PlayerPrefs::GetString(std::string(k.key) + "_corrupt", "missing"), k.text) << k.key;
  }
  // The game goes on: the next write replaces the bad entry.
  Utils::SetDecimal("TotalCoin", Decimal(10500));
  // Clears the cache so the value must come from the store; 10500 also differs from the default of
  // 10000.
  Utils::ResetForTests();
  EXPECT_EQ(Utils::GetDecimal("TotalCoin", 10000), Decimal(10500));
}

// Every stored value read through the checked path: a value play cannot produce is logged with its
// key, kept under "<key>_corrupt", and replaced by the value that loses the least (derived from the
// other keys where they tell), in the cache and in the store.
// A field record of parked planes of these levels.
std::string Field(std::vector<int> levels) {
  // Builds the JSON by hand. Each plane is parked in the slot of its position in the list, so
  // levels 1 and 5 take parking indexes 0 and 1, and the list of boxes stays empty.
  std::string s = "{\"listPlanes\":[";
  for (size_t i = 0; i < levels.size(); ++i)
    s.append(i ? "," : "").append("{\"level\":").append(std::to_string(levels[i]))
        .append(",\"flying\":false,\"parkingIndex\":").append(std::to_string(i)).append("}");
  return s + "],\"listBoxes\":[]}";
}

// The repairs follow from how the keys depend on each other. The experience threshold is 10
// doubled for each level after the first: 20 at level 2, 80 at level 4, 1280 at level 8. Slots are
// the level plus 3, as in 7 at level 4, but level 8 gives 9 and not 11. Either one can therefore
// restore a lost level: a threshold of 80 means level 4, and 6 slots mean level 3.
TEST_F(StateStore, ImpossibleStoredValuesAreLoggedKeptAndReplaced) {
  using Raw = std::variant<int32_t, std::string>;
  // An unreadable unlocked level is rebuilt from evidence. A purchase counted under the zero-based
  // index 3 proves level 4, and a field holding levels 1, 5 and 3 proves level 5. Counts outside
  // their range go to the nearest limit: airline 9 becomes 6, tutorial purchases 7 become 2 and -1
  // becomes 0. The tutorial counts as done at level 3 or with three planes on the field, but not
  // with only two level 1 planes.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, Raw>> stored;  // the first entry is the bad one
    // Flag getters are wrapped to return 1 or 0, so one integer comparison serves the whole table.
    std::function<int32_t()> read;
    int32_t want;
    const char* kept;  // null: the key was missing, nothing to keep
  } cases[] = {
      {"threshold empty", {{"pass_level_point", ""}, {"player_level", 2}}, Utils::GetPassLevelPoint, 20, ""},
      {"threshold text", {{"pass_level_point", "lots"}}, Utils::GetPassLevelPoint, 10, "lots"},
      {"threshold 0", {{"pass_level_point", 0}, {"player_level", 3}}, Utils::GetPassLevelPoint, 40, "0"},
      {"threshold negative", {{"pass_level_point", -5}}, Utils::GetPassLevelPoint, 10, "-5"},
      {"threshold of another level", {{"pass_level_point", 20}, {"player_level", 4}}, Utils::GetPassLevelPoint, 80, "20"},
      {"threshold missing at level 5", {{"player_level", 5}}, Utils::GetPassLevelPoint, 160, nullptr},
      {"experience negative", {{"e_point", -4}}, Utils::GetXPPoint, 0, "-4"},
      {"experience text", {{"e_point", "x"}}, Utils::GetXPPoint, 0, "x"},
      {"level from its threshold", {{"player_level", 0}, {"pass_level_point", 80}}, Utils::GetPlayerLevel, 4, "0"},
      {"level from its slots", {{"player_level", "abc"}, {"num_of_places", 6}}, Utils::GetPlayerLevel, 3, "abc"},
      {"level negative", {{"player_level", -1}}, Utils::GetPlayerLevel, 1, "-1"},
      {"slots text at level 4", {{"num_of_places", "x"}, {"player_level", 4}, {"pass_level_point", 80}},
       Utils::GetNumOfPlaces, 7, "x"},
      {"slots above the level's", {{"num_of_places", 12}, {"player_level", 2}, {"pass_level_point", 20}},
       Utils::GetNumOfPlaces, 5, "12"},
      {"slots below the level's", {{"num_of_places", 4}, {"player_level", 8}, {"pass_level_point", 1280}},
       Utils::GetNumOfPlaces, 9, "4"},
      {"airline above 6", {{"unlocked_airline", 9}}, Utils::GetUnlockedAirlineLevel, 6, "9"},
      {"airline text", {{"unlocked_airline", "x"}}, Utils::GetUnlockedAirlineLevel, 1, "x"},
      {"unlocked text, level 4 bought", {{"unlocked_plane", "x"}, {"plane_buy_num_3", 1}},
       Utils::GetUnlockedPlaneLevel, 4, "x"},
      {"unlocked 0", {{"unlocked_plane", 0}}, Utils::GetUnlockedPlaneLevel, 1, "0"},
      {"unlocked text, a level-5 plane on the field", {{"unlocked_plane", "x"}, {"saved_list_planes", Field({1, 5, 3})}},
       Utils::GetUnlockedPlaneLevel, 5, "x"},
      {"tutorial purchases 7", {{"buyed_plane", 7}}, Utils::GetBuyedPlane, 2, "7"},
      {"tutorial purchases -1", {{"buyed_plane", -1}}, Utils::GetBuyedPlane, 0, "-1"},
      {"tutorial done unreadable at level 3", {{"returned_plane", "x"}, {"player_level", 3}, {"pass_level_point", 40}},
       [] { return Utils::GetReturnedPlane() ? 1 : 0; }, 1, "x"},
      {"tutorial done unreadable on a field of three planes",
       {{"returned_plane", "x"}, {"saved_list_planes", Field({1, 2, 1})}}, [] { return Utils::GetReturnedPlane() ? 1 : 0; },
       1, "x"},
      {"tutorial done unreadable on the tutorial's own field",
       {{"returned_plane", "x"}, {"saved_list_planes", Field({1, 1})}}, [] { return Utils::GetReturnedPlane() ? 1 : 0; },
       0, "x"},
      {"merge flag 2", {{"merged_plane", 2}}, [] { return Utils::GetMergedPlane() ? 1 : 0; }, 0, "2"},
      {"offer negative", {{"curr_plane_index", -1}}, Utils::GetCurrentPlaneIndex, 0, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the store and the cache are emptied, or a value repaired in one case would feed the
    // next.
    PlayerPrefs::DeleteAll();
    Utils::ResetForTests();
    for (const auto& [key, raw] : c.stored) {
      // The type in the table decides the kind of entry written, so text can be placed where the
      // game expects an integer.
      if (auto* i = std::get_if<int32_t>(&raw)) PlayerPrefs::SetInt(key, *i);
      else PlayerPrefs::SetString(key, std::get<std::string>(raw));
    }
    // In the case without a kept value the first entry is the player level, which is sound; the
    // key to watch is the absent threshold.
    const std::string key = c.kept ? c.stored.front().first : "pass_level_point";
    engine::LogCapture log;
    EXPECT_EQ(c.read(), c.want);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"" + key + "\"")) << key;
    if (c.kept) EXPECT_EQ(PlayerPrefs::GetString(key + "_corrupt", "missing"), c.kept);
    else EXPECT_FALSE(PlayerPrefs::HasKey(key + "_corrupt"));
    // Repaired in the store: the next start reads it without a word.
    EXPECT_EQ(PlayerPrefs::GetInt(key, -99), c.want);
    // With the cache empty the second read comes from the store. It must give the same value and
    // log no error for the key, which shows that the repair was saved and is not repeated at each
    // start.
    Utils::ResetForTests();
    engine::LogCapture again;
    EXPECT_EQ(c.read(), c.want);
    EXPECT_FALSE(again.Contains(engine::LogLevel::Error, "\"" + key + "\""));
  }
}

// A value stored under another kind than the game writes, but readable as its own, is read, not reset.
TEST_F(StateStore, ValuesOfAnotherKindThatReadAreKept) {
  using Raw = std::variant<int32_t, float, std::string>;
  // The inputs are chosen to convert without loss: kNow + 60 is 1767225660, below the int32_t
  // maximum of 2147483647, and 2.5e6 is exact as a float. Spaces around a number are accepted, and
  // a stored 0 volume must come back as 0 and not as the default 1.
  const struct {
    const char* key;
    Raw stored;
    std::function<std::string()> read;
    std::string want;
  } cases[] = {
      {"TotalCoin", 123456, [] { return Utils::GetDecimal("TotalCoin", 10000).ToString(); }, "123456"},
      {"TotalCoin", 2.5e6f, [] { return Utils::GetDecimal("TotalCoin", 10000).ToString(); }, "2500000"},
      {"speed_x2", static_cast<int32_t>(kNow + 60), [] { return std::to_string(Utils::GetSpeedX2Time()); },
       std::to_string(kNow + 60)},
      {"WatchAdTime", static_cast<int32_t>(kNow), [] { return std::to_string(PrefStore::GetLong("WatchAdTime")); },
       std::to_string(kNow)},
      {"X_HB_INTERVAL", std::string("30"), [] { return std::to_string(PrefStore::GetInt("X_HB_INTERVAL")); }, "30"},
      {"player_level", std::string(" 4 "), [] { return std::to_string(Utils::GetPlayerLevel()); }, "4"},
      {"merged_plane", std::string("1"), [] { return std::to_string(Utils::GetMergedPlane()); }, "1"},
      {"MusicVolume", std::string("0.25"), [] { return std::to_string(PrefStore::GetFloat("MusicVolume", 1)); },
       "0.250000"},
      {"MusicVolume", 0, [] { return std::to_string(PrefStore::GetFloat("MusicVolume", 1)); }, "0.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.want);
    PlayerPrefs::DeleteAll();
    Utils::ResetForTests();
    // Writes the entry in the kind held by the variant, which differs from the kind the game
    // itself uses for that key.
    if (auto* i = std::get_if<int32_t>(&c.stored)) PlayerPrefs::SetInt(c.key, *i);
    else if (auto* f = std::get_if<float>(&c.stored)) PlayerPrefs::SetFloat(c.key, *f);
    else PlayerPrefs::SetString(c.key, std::get<std::string>(c.stored));
    engine::LogCapture log;
    EXPECT_EQ(c.read(), c.want);
    // The value counts as valid, so no error may mention the key.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, c.key));
  }
  // Text where an integer belongs that does not read is logged and kept, as every other bad value.
  PlayerPrefs::SetString("X_HB_INTERVAL", "often");
  // A new capture for the unreadable text; the ones in the loop ended with their passes.
  engine::LogCapture log;
  EXPECT_EQ(PrefStore::GetInt("X_HB_INTERVAL", 60), 60);
  EXPECT_EQ(PlayerPrefs::GetString("X_HB_INTERVAL_corrupt"), "often");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "X_HB_INTERVAL"));
}

// A slot the level gives but whose bonus has not been paid yet is not a damaged count.
TEST_F(StateStore, SlotCountWaitsForAnOwedBonus) {
  // Level 3 normally gives 6 slots. With the bonus for level 3 still pending, 5 is the correct
  // count, and raising it here would hand out the slot before its bonus is paid.
  PlayerPrefs::SetInt("player_level", 3);
  PlayerPrefs::SetInt("pass_level_point", 40);
  PlayerPrefs::SetInt("pending_level_bonus", 3);
  PlayerPrefs::SetInt("num_of_places", 5);
  engine::LogCapture log;
  EXPECT_EQ(Utils::GetNumOfPlaces(), 5);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "\"num_of_places\""));
}

TEST_F(StateStore, ActionTimesAreUnmovedByTheTimeZone) {
  // Starts seven hours off UTC, so a stamp taken from the local clock would differ from kNow by
  // 25200.
  clock_.SetLocalOffsetSeconds(7 * 3600);
  EXPECT_EQ(CUtils::GetActionTime("offline_earning"), 0.0);
  CUtils::SetActionTime("offline_earning");
  // The stamp is in UTC seconds under the key with the suffix "_at"; this is why the offsets tried
  // below change nothing.
  EXPECT_EQ(PrefStore::GetDouble("offline_earning_at"), static_cast<double>(kNow));
  clock_.Advance(90.5);
  EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 90.5);
  for (int32_t offset : {6 * 3600, -5 * 3600, 0}) {  // a zone change, westward, daylight saving ends
    clock_.SetLocalOffsetSeconds(offset);
    EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 90.5) << offset;
  }
  clock_.SetUnixSeconds(kNow - 10);  // the clock set back past the stamp: no time away
  // The difference is returned as a negative number and not cut off at zero, so callers have to
  // expect one.
  EXPECT_LT(CUtils::GetActionDeltaTime("offline_earning"), 0.0);
}

// Stamps of earlier versions hold seconds on the local clock: read in the zone they were written in
// they give the same time away, and the next stamp replaces them.
TEST_F(StateStore, LocalClockStampsOfEarlierVersionsReadAsMeant) {
  clock_.SetLocalOffsetSeconds(2 * 3600);
  // The old key holds local time: two hours are added for the zone and 300 seconds taken off for
  // the absence. Taking the same two hours away again leaves kNow - 300.
  PlayerPrefs::SetString("offline_earning_time", std::to_string(kNow + 2 * 3600 - 300));
  EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 300);
  CUtils::SetActionTime("offline_earning");
  // Writing the new stamp removes the old key, so two stamps with different meanings do not stand
  // side by side.
  EXPECT_FALSE(PlayerPrefs::HasKey("offline_earning_time"));
  EXPECT_DOUBLE_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0);

  // Damaged stamps pay no absence (a stamp before 2001 would be decades away).
  const char* damaged[] = {"-5", "0.5", "12345", "nan", "yesterday"};
  for (const char* text : damaged) {
    // Both the current and the old key are tried, since each has its own way of being read.
    for (const char* key : {"offline_earning_at", "offline_earning_time"}) {
      PlayerPrefs::DeleteAll();
      PlayerPrefs::SetString(key, text);
      engine::LogCapture log;
      EXPECT_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0.0) << key << " " << text;
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, key)) << key << " " << text;
    }
  }
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString("offline_earning_at", "");
  EXPECT_EQ(CUtils::GetActionDeltaTime("offline_earning"), 0.0);
  // A stamp kept as a number entry is still a stamp.
  PlayerPrefs::SetFloat("offline_earning_at", static_cast<float>(kNow));
  // Floats of this size lie 128 apart, so a stamp kept as a float may be off by some seconds; the
  // tolerance allows for that.
  EXPECT_NEAR(CUtils::GetActionDeltaTime("offline_earning"), 0, 128);
}

TEST_F(StateStore, FormatTime) {
  // A null pattern selects the overload with the default format. Negative times need rounding
  // down: -1 is second 86399 of the day before 1970, not second -1 of day 0. In patterns, quoted
  // text and a character after a backslash are copied as they stand, so the y and the m in
  // "2026y01m" are literal.
  const struct {
    int64_t t;
    const char* pattern;
    const char* text;
  } cases[] = {
      {0, nullptr, "1970-01-01 00:00:00"},
      {kNow + 3723, nullptr, "2026-01-01 01:02:03"},
      {951825600, nullptr, "2000-02-29 12:00:00"},
      {-1, nullptr, "1969-12-31 23:59:59"},
      {150, "mm:ss", "02:30"},
      {1200, "mm:ss", "20:00"},
      {3700, "mm:ss", "01:40"},  // the hour is not part of the pattern
      {3700, "HH:mm:ss", "01:01:40"},
      {90000, "HH:mm:ss", "01:00:00"},  // a day and an hour read as a time of day
      {kNow + 13 * 3600 + 5, "d/M/yy h:m:s tt", "1/1/26 1:0:5 PM"},
      {kNow, "yyyy'y'MM\\m", "2026y01m"},
      {INT64_MIN, "HH:mm:ss", "08:29:52"},  // the extremes of a stored time read without overflow
      {INT64_MAX, "HH:mm:ss", "15:30:07"},
  };
  for (const auto& c : cases) {
    std::string got = c.pattern ? TimeUtil::FormatTime(c.t, c.pattern) : TimeUtil::FormatTime(c.t);
    EXPECT_EQ(got, c.text) << c.t << " " << (c.pattern ? c.pattern : "default");
  }
  // Timestamps drop the fraction: 2.75 seconds later the clock reads kNow + 2.
  clock_.Advance(2.75);
  EXPECT_EQ(TimeUtil::Timestamp(), kNow + 2);
}

TEST_F(StateStore, RandomChanceIsADrawBelowThePercent) {
  // The draw must be strictly below the percent: 49 hits at 50 percent and 50 does not. A draw of
  // 0 still misses at 0 percent, and 99, the highest tried, hits at 100.
  const struct {
    int32_t draw, percent;
    bool hit;
  } cases[] = {{49, 50, true}, {50, 50, false}, {0, 0, false}, {99, 100, true}, {0, 1, true}};
  for (const auto& c : cases) {
    Utils::SetRandomDraw([&] { return c.draw; });
    EXPECT_EQ(Utils::GetRandom(c.percent), c.hit) << c.draw << " < " << c.percent;
  }
  // Goes back to the built-in draw. The lambda set in the loop refers to a loop variable that no
  // longer exists, so it must not be called again.
  Utils::SetRandomDraw(nullptr);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    // Zero and one hundred percent must hold on every draw, not just on average.
    EXPECT_FALSE(Utils::GetRandom(0));
    EXPECT_TRUE(Utils::GetRandom(100));
    hits += Utils::GetRandom(50) ? 1 : 0;
  }
  // At 50 percent, 2000 draws give about 1000 hits with a standard deviation near 22. The limits
  // lie 150 away, more than six deviations, so a chance failure is very unlikely.
  EXPECT_GT(hits, 850);
  EXPECT_LT(hits, 1150);
}

TEST_F(StateStore, GameConfigIsOneSharedRecord) {
  // Taken by reference, so the assignment below changes the shared record itself. The second call
  // to Config must then return 25 and not a fresh copy with the default of 10.
  game::GameConfig& config = game::ConfigController::Config();
  EXPECT_EQ(config.rewardedVideoAmount, 10);
  EXPECT_EQ(config.offlineEarningRate, 50.0f);
  config.rewardedVideoAmount = 25;
  EXPECT_EQ(game::ConfigController::Config().rewardedVideoAmount, 25);
}

}  // namespace
