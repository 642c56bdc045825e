// The platform's JSON value tree (read, navigated, written) and the writer's string escaper.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/json/json_exception.h"
#include "platform/json/json_tree.h"
#include "platform/json/json_writer.h"

using platform::Json;
using platform::JsonException;

namespace {

// The literal is wrapped in an array because a bare value is refused both when parsing and when
// writing. The brackets stay in the returned text.
std::string Rewritten(const std::string& value, bool floats) {
  return Json::Parse("[" + value + "]", {.floats = floats}).Write();
}

}  // namespace

TEST(JsonTree, NumbersAreWrittenBackInTheFormTheyWereReadIn) {
  // A decimal keeps its point on the way back, so 3.0 does not turn into the integer 3. Integers
  // within 64 bits are exact, down to INT64_MIN, while 18446744073709551616 no longer fits and is
  // written as a double with 15 digits in both modes.
  const struct {
    const char* literal;
    const char* asDouble;  // the default: decimals keep the literal's precision
    // 16777217 is 2^24 + 1, the first whole number a float can't hold. It becomes 16777216 and,
    // cut to 7 digits, 1.677722E+07, where the double form keeps all its digits.
    const char* asFloat;   // JsonParseOptions::floats: the reader's float, 7 digits
  } cases[] = {
      {"7", "[7]", "[7]"},
      {"-9223372036854775808", "[-9223372036854775808]", "[-9223372036854775808]"},
      {"18446744073709551616", "[1.84467440737096E+19]", "[1.84467440737096E+19]"},
      {"0.1", "[0.1]", "[0.1]"},
      {"3.0", "[3.0]", "[3.0]"},
      {"0.123456789", "[0.123456789]", "[0.1234568]"},
      {"1e10", "[10000000000.0]", "[1E+10]"},
      {"16777217.0", "[16777217.0]", "[1.677722E+07]"},
      {"1e300", "[1E+300]", "[1E+300]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rewritten(c.literal, false), c.asDouble) << c.literal;
    EXPECT_EQ(Rewritten(c.literal, true), c.asFloat) << c.literal;
  }
  // Made numbers: a whole double is an integer, other values keep their form.
  Json made = Json::Array();
  // Number picks its form by value: 812 has no fraction and becomes an integer, 812.5 stays a
  // double, and 1e19 is whole but above INT64_MAX (about 9.22e18), so it stays a double too. Push
  // returns the array, which allows the chain.
  made.Push(Json::Number(812)).Push(Json::Number(812.5)).Push(Json::Number(1e19)).Push(Json::Float(0.1f));
  made.Push(Json::Double(0.1)).Push(Json::Integer(-3));
  EXPECT_EQ(made.Write(), "[812,812.5,1E+19,0.1,0.1,-3]");
}

TEST(JsonTree, ReadsGiveTheDefaultForAnotherKindAndConvertNumbers) {
  Json v = Json::Parse(R"({"i":-7,"half":2.5,"neg":-2.5,"whole":5.0,"huge":1e300,"tiny":0.1,"s":"x","b":true,"n":null})",
                       {.floats = true});
  EXPECT_EQ(v.Get("i").AsInteger(), -7);
  // The fraction is dropped toward zero, so 2.5 gives 2 and -2.5 gives -2, not -3. A value beyond
  // 64 bits is held at the limit.
  EXPECT_EQ(v.Get("half").AsInteger(), 2);
  EXPECT_EQ(v.Get("neg").AsInteger(), -2);
  EXPECT_EQ(v.Get("huge").AsInteger(), INT64_MAX);
  // IsInteger asks about the value and not the spelling: 5.0 passes, 2.5 has a fraction, and 1e300
  // is whole but doesn't fit 64 bits.
  EXPECT_TRUE(v.Get("whole").IsInteger());
  EXPECT_EQ(v.Get("whole").AsInteger(), 5);
  EXPECT_FALSE(v.Get("half").IsInteger());
  EXPECT_FALSE(v.Get("huge").IsInteger());
  EXPECT_FALSE(v.Get("s").IsInteger());
  // A float read from text reads as a double with the literal's precision, as a float as it was read.
  EXPECT_EQ(v.Get("tiny").AsDouble(), 0.1);
  EXPECT_EQ(v.Get("tiny").AsFloat(), 0.1f);
  EXPECT_EQ(v.Get("tiny").form(), Json::Form::Float);

  // A default is returned when the kind differs; nothing is converted between text and number, so
  // -7 read as a string gives "d" and not "-7".
  EXPECT_EQ(v.Get("s").AsInteger(9), 9);
  EXPECT_EQ(v.Get("s").AsDouble(1.5), 1.5);
  EXPECT_EQ(v.Get("i").AsString("d"), "d");
  EXPECT_EQ(v.Get("i").AsString(), "");
  EXPECT_EQ(v.Get("s").AsString("d"), "x");
  EXPECT_TRUE(v.Get("b").AsBool(false));
  EXPECT_TRUE(v.Get("s").AsBool(true));
  EXPECT_TRUE(v.Get("n").IsNull());
  // Has is what separates a member holding null from an absent one, since Get makes both look
  // null.
  EXPECT_TRUE(v.Has("n"));
  EXPECT_FALSE(v.Has("missing"));
  EXPECT_TRUE(v.Get("missing").IsNull());
  // Searching in something that isn't an object finds nothing and raises no error.
  EXPECT_EQ(v.Get("s").Find("x"), nullptr);
}

TEST(JsonTree, MembersKeepTheirOrderAndARepeatedKeyItsFirstPlace) {
  // Small objects and objects large enough to be looked up through a table.
  for (int extra : {0, 20}) {
    // b comes first and is repeated at the very end, so its lookup has to reach back past the
    // added members. The new value 3 must land in the first place.
    std::string text = R"({"b":1,"a":2)";
    std::string expected = R"({"b":3,"a":2)";
    for (int i = 0; i < extra; ++i) {
      text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
      expected += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    text += R"(,"b":3})";
    expected += "}";
    Json v = Json::Parse(text);
    EXPECT_EQ(v.Write(), expected);
    // The repeat replaces a value and adds no member, so the count is 2 or 22.
    EXPECT_EQ(v.members().size(), 2u + extra);
  }
  Json o = Json::Object();
  // Replacing x may change its kind, from integer to string, and still keeps its place ahead of y.
  o.Set("x", Json::Integer(1)).Set("y", Json::Integer(2)).Set("x", Json::String("again"));
  EXPECT_EQ(o.Write(), R"({"x":"again","y":2})");
}

TEST(JsonTree, ParseOptionsAndFailures) {
  const char* tolerant = "// a note\n{'a': 1} {\"b\": 2}";
  // By default the first document is returned and the second is left unread.
  EXPECT_EQ(Json::Parse(tolerant).Write(), R"({"a":1})");
  EXPECT_THROW(Json::Parse(tolerant, {.strict = true}), JsonException);
  try {
    Json::Parse("{} {}", {.wholeText = true});
    ADD_FAILURE() << "a second document was accepted";
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "text after the JSON document");
  }
  // Blank space behind the document is not taken for further text, even with both options on.
  EXPECT_NO_THROW(Json::Parse("{}  \n", {.strict = true, .wholeText = true}));
  for (const char* empty : {"", "  \n", "// only a comment"}) {
    try {
      // Nothing to parse is an error in this tree, unlike JsonMapper::ToObject, which gives an
      // empty optional for blank text.
      Json::Parse(empty);
      ADD_FAILURE() << "'" << empty << "' parsed";
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), "empty JSON text") << empty;
    }
  }
  for (const char* bad : {"{\"a\":}", "[1,]", "{\"a\":1", "7", "{\"a\":tru}", "[\"\xff\"]"})
    EXPECT_THROW(Json::Parse(bad), JsonException) << bad;
  // The writer refuses a value alone at the top level.
  EXPECT_THROW(Json::String("x").Write(), JsonException);
}

TEST(JsonStringEscaper, WritesTheWritersEscapesOrKeepsUtf8) {
  const struct {
    const char* text;
    const char* ascii;
    const char* utf8;
  } cases[] = {
      {"plain", R"("plain")", R"("plain")"},
      {"q\"b\\s/", R"("q\"b\\s/")", R"("q\"b\\s/")"},
      {"\b\t\n\f\r\x01\x1f", R"("\b\t\n\f\r\u0001\u001F")", R"("\b\t\n\f\r\u0001\u001F")"},
      {"\x7f", R"("\u007F")", "\"\x7f\""},
      {"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", R"("\u00E9\u4E2D\uD83D\uDE00")", "\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\""},
      {"a\xff" "b\xc3", R"("a\uFFFDb\uFFFD")", R"("a\uFFFDb\uFFFD")"},
  };
  for (const auto& c : cases) {
    // ascii starts with an x to show that the function appends to its target and doesn't replace
    // it.
    std::string ascii = "x", utf8;
    platform::AppendJsonString(ascii, c.text);
    platform::AppendJsonString(utf8, c.text, true);
    EXPECT_EQ(ascii, std::string("x") + c.ascii) << c.text;
    EXPECT_EQ(utf8, c.utf8) << c.text;
    // The writer's strings are the same text.
    Json one = Json::Array();
    one.Push(Json::String(c.text));
    EXPECT_EQ(one.Write(), std::string("[") + c.ascii + "]");
  }
}
