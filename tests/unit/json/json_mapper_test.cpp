/*
 * Checks how JsonMapper turns C++ values into JSON text and back: plain records, a record mixing
 * many member types, containers, optionals and nested chains. The record types in the anonymous
 * namespace list their members through the AERO_JSON macros, and the tests compare exact text, so
 * the order in those lists is part of what is expected. Failures are compared by message through
 * ErrorOf, which takes the failing call as a function. Importers and exporters are registered on
 * JsonMapper itself and not on a local object, so the test that adds them has to remove them
 * again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "game/core/json_mapper.h"

using namespace game;

namespace {

// The macro's entries set the output order, a before b. c is named there just to be left out both
// ways, so a Sample with c = 9 writes the same text as one with c = 0.
struct Sample {
  int32_t a = 0;
  std::string b;
  int32_t c = 0;
  AERO_JSON_RECORD(Sample, AERO_JSON_FIELD(a), AERO_JSON_FIELD(b), AERO_JSON_IGNORE(c))
};

// The underlying types cover different number widths: Red and Blue fit 32 bits, Huge is 2^40 =
// 1099511627776 and needs 64, and Minus has all 64 bits set.
enum class Color : int32_t { Red = 1, Blue = 7 };
enum class Big : uint64_t { Huge = 1ULL << 40 };
enum class Wide : int64_t { Minus = -1 };

// level_ is private and travels through Level and SetLevel. tag has a getter alone: level 3 writes
// "t3", and reading that text back passes over the value, since the tag follows from the level.
struct Profile {
  int32_t Level() const { return level_; }
  void SetLevel(int32_t v) { level_ = v; }
  std::string Tag() const { return std::string("t").append(std::to_string(level_)); }
  int64_t coins = 0;
  float speed = 0;
  double ratio = 0;
  platform::Decimal price;
  Color color = Color::Red;
  Big big = Big::Huge;
  uint16_t small = 0;
  char grade = 'a';
  std::vector<int64_t> history;
  std::map<std::string, int32_t> counts;
  // JSON keys are strings, so the int key 4 is written as "4" and converted back on reading. A key
  // such as "x" fails that conversion.
  std::map<int32_t, std::string> names;
  std::optional<int32_t> bonus;
  std::vector<Sample> samples;
  JsonDateTime when{};
  AERO_JSON_RECORD(Profile, AERO_JSON_PROPERTY("level", Level, SetLevel), AERO_JSON_READONLY("tag", Tag),
                   AERO_JSON_FIELD(coins), AERO_JSON_FIELD(speed), AERO_JSON_FIELD(ratio), AERO_JSON_FIELD(price),
                   AERO_JSON_FIELD(color), AERO_JSON_FIELD(big), AERO_JSON_FIELD(small), AERO_JSON_FIELD(grade),
                   AERO_JSON_FIELD(history), AERO_JSON_FIELD(counts), AERO_JSON_FIELD(names),
                   AERO_JSON_FIELD(bonus), AERO_JSON_FIELD(samples), AERO_JSON_FIELD(when))

 private:
  int32_t level_ = 0;
};

// The shared pointer lets a test build a chain of a chosen length or close it into a cycle. A null
// next ends the chain.
struct Chain {
  int32_t v = 0;
  std::shared_ptr<Chain> next;
  AERO_JSON_RECORD(Chain, AERO_JSON_FIELD(v), AERO_JSON_FIELD(next))
};

// Runs f and returns the message of what it throws. Any std::exception is caught, so a row that
// compares messages doesn't check the exception's type.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(JsonMapper, WritesAndReadsRecords) {
  Sample s{1, "x", 9};
  EXPECT_EQ(JsonMapper::ToJson(s), R"({"a":1,"b":"x"})");
  EXPECT_EQ(JsonMapper::ToJson(s, true), "{\n\t\"a\": 1,\n\t\"b\": \"x\"\n}");
  // The unknown member holds a nested object and array, which must be skipped as a whole for the b
  // behind it to be found.
  std::optional<Sample> back = JsonMapper::ToObject<Sample>(R"({"a":1,"zzz":{"q":[1,2]},"b":"x","c":5})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->a, 1);
  EXPECT_EQ(back->b, "x");
  EXPECT_EQ(back->c, 0);  // ignored
  // Blank text gives an empty optional and not an error, so callers can tell no document from a
  // broken one.
  EXPECT_FALSE(JsonMapper::ToObject<Sample>("  "));

  // Skipping unknown names is a setting of the reader, so the strict case hands over a JsonReader
  // in place of the text.
  JsonReader strict(R"({"a":1,"zzz":2})");
  strict.SetSkipNonMembers(false);
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToObject<Sample>(strict); }), "The type Sample doesn't have the property 'zzz'");
}

TEST(JsonMapper, RoundTripOfEveryMemberKind) {
  Profile p;
  p.SetLevel(3);
  p.coins = 5000000000LL;
  p.speed = 1.5f;
  p.ratio = 0.1;
  // 150 scaled by two places is 1.50. The trailing zero belongs to the value and must survive both
  // directions.
  p.price = platform::Decimal::FromScaled(150, 2);
  p.color = Color::Blue;
  // The largest uint16_t. The error table uses 70000 to go past it.
  p.small = 65535;
  p.grade = 'q';
  p.history = {1, 2, 3};
  p.counts = {{"x", 1}, {"y", 2}};
  p.names = {{4, "four"}};
  p.bonus = 8;
  p.samples = {Sample{2, "s", 0}};
  p.when = std::chrono::sys_days(std::chrono::year(2024) / 3 / 15) + std::chrono::hours(14) + std::chrono::minutes(30);
  const std::string text = JsonMapper::ToJson(p);
  // big was not assigned above, so the text shows its default, 2^40. The date is written month
  // first.
  EXPECT_EQ(text,
            R"({"level":3,"tag":"t3","coins":5000000000,"speed":1.5,"ratio":0.1,"price":1.50,"color":7,)"
            R"("big":1099511627776,"small":65535,"grade":"q","history":[1,2,3],"counts":{"x":1,"y":2},)"
            R"("names":{"4":"four"},"bonus":8,"samples":[{"a":2,"b":"s"}],"when":"03/15/2024 14:30:00"})");
  std::optional<Profile> q = JsonMapper::ToObject<Profile>(text);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Level(), 3);
  EXPECT_EQ(q->coins, p.coins);
  EXPECT_EQ(q->speed, 1.5f);
  EXPECT_EQ(q->ratio, 0.1);  // from the literal, not through the float the reader holds
  EXPECT_EQ(q->price.ToString(), "1.50");
  EXPECT_EQ(q->color, Color::Blue);
  EXPECT_EQ(q->big, Big::Huge);
  EXPECT_EQ(q->small, 65535);
  EXPECT_EQ(q->grade, 'q');
  EXPECT_EQ(q->history, p.history);
  EXPECT_EQ(q->counts, p.counts);
  EXPECT_EQ(q->names, p.names);
  EXPECT_EQ(q->bonus, 8);
  ASSERT_EQ(q->samples.size(), 1u);
  EXPECT_EQ(q->samples[0].b, "s");
  EXPECT_EQ(q->when, p.when);
  // Writing the copy again compares all the written members at once, including tag, which has no
  // check of its own above.
  EXPECT_EQ(JsonMapper::ToJson(*q), text);
}

TEST(JsonMapper, ReadingErrors) {
  struct Case {
    // The read is stored as a function so that nothing throws while the table is being built;
    // ErrorOf runs it in the loop.
    std::function<void()> read;
    std::string message;
  };
  // Messages use C++ type names, so uint16_t appears as unsigned short. 1.5 is refused for an int
  // and not cut to 1, a map key that isn't a number fails like a value, and the date has month 13
  // and day 40.
  const Case cases[] = {
      {[] { JsonMapper::ToObject<std::vector<int32_t>>("[1,null]"); }, "Can't assign null to an Instance of type int"},
      {[] { JsonMapper::ToObject<Sample>(R"({"a":"x"})"); }, "Can't assign value 'x' (type string) to type int"},
      {[] { JsonMapper::ToObject<Sample>(R"({"a":1.5})"); }, "Can't assign value '1.5' (type float) to type int"},
      {[] { JsonMapper::ToObject<Sample>(R"({"a":[1]})"); }, "Type int can't act as an array"},
      {[] { JsonMapper::ToObject<Sample>(R"({"b":{}})"); }, "Type string can't act as an object"},
      {[] { JsonMapper::ToObject<Profile>(R"({"small":70000})"); }, "Value 70000 is out of range for type unsigned short"},
      {[] { JsonMapper::ToObject<Profile>(R"({"grade":"ab"})"); }, "String 'ab' must be exactly one character long"},
      {[] { JsonMapper::ToObject<Profile>(R"({"names":{"x":"y"}})"); }, "Can't assign value 'x' (type string) to type int"},
      {[] { JsonMapper::ToObject<Profile>(R"({"when":"13/40/2024"})"); },
       "String '13/40/2024' was not recognized as a valid date and time"},
      {[] { JsonMapper::ToObject<Sample>(R"({"a":1)"); }, "Input doesn't evaluate to proper JSON text"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);
}

TEST(JsonMapper, NullsArraysAndImporters) {
  std::optional<std::vector<int64_t>> longs = JsonMapper::ToObject<std::vector<int64_t>>("[1,2,3]");
  EXPECT_EQ(longs, (std::vector<int64_t>{1, 2, 3}));
  // null is accepted where the element type can hold it. The vector of plain int32_t in the error
  // table refuses the same literal.
  auto maybe = JsonMapper::ToObject<std::vector<std::optional<int32_t>>>("[null,4]");
  EXPECT_EQ(maybe, (std::vector<std::optional<int32_t>>{std::nullopt, 4}));
  auto decimals = JsonMapper::ToObject<std::vector<platform::Decimal>>("[2, 1.25, 1e3, 5000000000]");
  ASSERT_TRUE(decimals);
  EXPECT_EQ((*decimals)[1].ToString(), "1.25");
  EXPECT_EQ((*decimals)[2].ToString(), "1000");
  EXPECT_EQ((*decimals)[3].ToString(), "5000000000");
  auto doubles = JsonMapper::ToObject<std::vector<double>>("[2, 0.3, 1e300, 5000000000]");
  EXPECT_EQ(doubles, (std::vector<double>{2, 0.3, 1e300, 5e9}));
  // 1e30 is beyond Decimal's range and raises an error; it is not clamped to the largest value.
  EXPECT_THROW(JsonMapper::ToObject<std::vector<platform::Decimal>>("[1e30]"), std::overflow_error);
  // Unsigned 64-bit values (and 64-bit enumerations, written unsigned) come back above the signed range.
  const std::vector<uint64_t> wide{1ULL << 63, UINT64_MAX};
  EXPECT_EQ(JsonMapper::ToObject<std::vector<uint64_t>>(JsonMapper::ToJson(wide)), wide);
  // -1 has the same 64 bits as 2^64 - 1, which is the number written. Reading must take that
  // number back to -1 although it is above INT64_MAX.
  EXPECT_EQ(JsonMapper::ToJson(std::vector<Wide>{Wide::Minus}), "[18446744073709551615]");
  EXPECT_EQ(JsonMapper::ToObject<std::vector<Wide>>("[18446744073709551615]"), std::vector<Wide>{Wide::Minus});
  // 2^64 is one past UINT64_MAX. It raises overflow_error, while 1e300 below is checked for
  // JsonException, so the two kinds of excess are not interchangeable for a caller.
  EXPECT_THROW(JsonMapper::ToObject<std::vector<uint64_t>>("[18446744073709551616]"), std::overflow_error);
  EXPECT_THROW(JsonMapper::ToObject<std::vector<uint64_t>>("[1e300]"), JsonException);
  EXPECT_THROW(JsonMapper::ToJson(std::shared_ptr<Sample>()), std::invalid_argument);

  // This importer replaces a string by its length, so "four" becomes 4 in an int member that would
  // otherwise refuse it.
  JsonMapper::RegisterImporter<std::string, int32_t>([](const std::string& s) { return static_cast<int32_t>(s.size()); });
  JsonMapper::RegisterExporter<Color>([](const Color& c, JsonWriter& w) { w.Write(c == Color::Red ? "red" : "blue"); });
  EXPECT_EQ(JsonMapper::ToObject<Sample>(R"({"a":"four"})")->a, 4);
  EXPECT_EQ(JsonMapper::ToJson(std::vector<Color>{Color::Red}), R"(["red"])");
  // Registrations outlast this test, and a leftover Color exporter would change the text the round
  // trip expects. The two checks below show that the built-in handling is back.
  JsonMapper::UnregisterImporters();
  JsonMapper::UnregisterExporters();
  EXPECT_EQ(JsonMapper::ToJson(std::vector<Color>{Color::Red}), "[1]");
  EXPECT_THROW(JsonMapper::ToObject<Sample>(R"({"a":"four"})"), JsonException);
}

TEST(JsonMapper, DepthLimitStopsSelfReferences) {
  auto loop = std::make_shared<Chain>();
  loop->next = loop;  // a cycle
  // rfind with position 0 can match just at the start, so a result of 0 means the message begins
  // with this text. The type name after it is left open.
  EXPECT_EQ(ErrorOf([&] { JsonMapper::ToJson(*loop); }).rfind(
                "Max allowed object depth reached while trying to export from type ", 0),
            0u);
  // The node owns itself through next, so its count would never drop to zero and it would leak
  // without this reset.
  loop->next.reset();
  Chain chain;  // 100 open levels are fine
  Chain* tail = &chain;
  // chain and 99 added nodes make 100 nested objects, and tail ends on the last. The node added
  // after the first check makes 101 and crosses the limit.
  for (int i = 0; i < 99; ++i) tail = (tail->next = std::make_shared<Chain>()).get();
  EXPECT_NO_THROW(JsonMapper::ToJson(chain));
  tail->next = std::make_shared<Chain>();
  EXPECT_THROW(JsonMapper::ToJson(chain), JsonException);
  EXPECT_EQ(JsonMapper::ToObject<Chain>(R"({"v":1,"next":{"v":2,"next":null}})")->next->v, 2);
}
