/*
 * Checks JsonReader, which steps through JSON text one token per Read call and then offers that
 * token's kind and value. Tokens drains a whole text into strings and ErrorOf builds on it to
 * return the message of a failure, so most tests are tables of input and expected result. They
 * cover the tolerated extensions, how a number literal picks its token kind, decoding of strings
 * to UTF-8, error messages and nesting depth. Numbers and strings are placed inside an array
 * because the reader refuses a bare value at the top level.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "game/core/json_exception.h"
#include "game/core/json_text.h"

using game::JsonException;
using game::JsonReader;
using game::JsonToken;
using game::JsonValue;

namespace {

// Every token of the text with its value, as "Kind:value" strings.
std::vector<std::string> Tokens(std::string_view text) {
  JsonReader r(text);
  std::vector<std::string> out;
  while (r.Read()) {
    // The kind is written as its enum number, so the expected lists depend on the order of
    // JsonToken: 1 and 3 are the object's brackets, 2 a property name, 4 and 5 the array's
    // brackets, 6 an int, 10 a string, 11 a boolean and 12 null.
    std::string s = std::to_string(static_cast<int>(r.Token()));
    switch (r.Token()) {
      case JsonToken::PropertyName:
      case JsonToken::String: s.append(":").append(r.StringValue()); break;
      case JsonToken::Int: s.append(":").append(std::to_string(r.IntValue())); break;
      case JsonToken::Long: s.append(":").append(std::to_string(r.LongValue())); break;
      case JsonToken::Boolean: s += r.BoolValue() ? ":true" : ":false"; break;
      // Float and Double tokens land here too and give just their kind, so lists made by this
      // helper can't show a wrong decimal value.
      default: break;
    }
    out.push_back(s);
  }
  return out;
}

// Reads to the end, so a fault late in the text is reached as well. Exceptions other than
// JsonException pass through and fail the calling test.
std::string ErrorOf(std::string_view text) {
  try {
    Tokens(text);
  } catch (const JsonException& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(JsonReader, EmptyTextEndsAtOnce) {
  // A block comment left open counts as blank text here and raises no error.
  for (std::string_view text : {"", "   ", " \t\r\n ", "// only a comment", "/* open comment"}) {
    JsonReader r(text);
    EXPECT_FALSE(r.Read()) << text;
    EXPECT_EQ(r.Token(), JsonToken::None);
    EXPECT_TRUE(r.EndOfInput());
  }
}

TEST(JsonReader, TolerantExtensionsAndTokenSequence) {
  EXPECT_EQ(Tokens("{'k': 1 /* one */}"), (std::vector<std::string>{"1", "2:k", "6:1", "3"}));
  // Inside one kind of quote the other kind is an ordinary character and needs no escape.
  EXPECT_EQ(Tokens("// head\n[true, false, null, \"a'b\", 'a\"b'] // tail"),
            (std::vector<std::string>{"4", "11:true", "11:false", "12", "10:a'b", "10:a\"b", "5"}));
  // Documents follow one another; EndOfJson marks the end of each.
  JsonReader r("{} [1]");
  ASSERT_TRUE(r.Read());
  ASSERT_TRUE(r.Read());
  EXPECT_EQ(r.Token(), JsonToken::ObjectEnd);
  EXPECT_TRUE(r.EndOfJson());
  ASSERT_TRUE(r.Read());
  EXPECT_FALSE(r.EndOfJson());
  // Documents need no space between them: the two object brackets, the two array brackets and the
  // 1 make five tokens.
  EXPECT_EQ(Tokens("{}[1]").size(), 5u);
}

TEST(JsonReader, NumberClassification) {
  struct Case {
    const char* text;
    JsonToken token;
    double value;
  };
  // A literal without point or exponent is an Int if it fits 32 bits, a Long if it fits 64 and a
  // Double beyond that. One with a point or exponent is a Float unless it is too large for a
  // float: 1e3 fits, while -4E+39 is past the float limit of about 3.4e38 and becomes a Double.
  // 0.1 is held as the nearest float, so the expected value is 0.1f widened, which differs from
  // the double 0.1.
  const Case cases[] = {
      {"1.5", JsonToken::Float, 1.5},
      {"1e3", JsonToken::Float, 1000},
      {"3", JsonToken::Int, 3},
      {"-0", JsonToken::Int, 0},
      {"3000000000", JsonToken::Long, 3000000000.0},
      {"-9223372036854775808", JsonToken::Long, -9223372036854775808.0},
      {"1e300", JsonToken::Double, 1e300},
      {"-4E+39", JsonToken::Double, -4e39},
      {"1e-50", JsonToken::Float, 0},  // below the float range: underflows
      {"1e-400", JsonToken::Float, 0},
      {"18446744073709551616", JsonToken::Double, 18446744073709551616.0},  // beyond 64 bits
      {"0.1", JsonToken::Float, static_cast<double>(0.1f)},
  };
  for (const Case& c : cases) {
    std::string text = "[";
    text.append(c.text).append("]");
    JsonReader r(std::move(text));
    // The first Read takes the bracket, the second the number.
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Token(), c.token) << c.text;
    // The literal stays available as written, which lets a caller recover digits that the float
    // value has lost.
    EXPECT_EQ(r.NumberText(), c.text);
    double v = 0;
    switch (r.Token()) {
      case JsonToken::Int: v = r.IntValue(); break;
      case JsonToken::Long: v = static_cast<double>(r.LongValue()); break;
      case JsonToken::Float: v = r.FloatValue(); break;
      case JsonToken::Double: v = r.DoubleValue(); break;
      default: break;
    }
    EXPECT_EQ(v, c.value) << c.text;
  }
  JsonReader r("[7]");
  r.Read();
  r.Read();
  // The int32_t is spelled out so that the expected JsonValue holds the same type as an Int token.
  EXPECT_EQ(r.Value(), JsonValue(int32_t{7}));
}

TEST(JsonReader, StringEscapesDecodeToUtf8) {
  struct Case {
    const char* json;
    const char* text;
  };
  // A surrogate pair joins into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which
  // takes four UTF-8 bytes. A surrogate without its partner becomes U+FFFD (EF BF BD), and the
  // character after it is kept, as the x and the A show.
  const Case cases[] = {
      {R"(["\u4EF7\u683c\n"])", "\xE4\xBB\xB7\xE6\xA0\xBC\n"},
      {R"(["\"\\\/\b\f\r\t\'"])", "\"\\/\b\f\r\t'"},
      {R"(["\uD83D\uDE00"])", "\xF0\x9F\x98\x80"},               // surrogate pair joined
      {R"(["\uD800x"])", "\xEF\xBF\xBDx"},                       // lone high surrogate
      {R"(["\uDC00"])", "\xEF\xBF\xBD"},                         // lone low surrogate
      {R"(["\uD800\u0041"])", "\xEF\xBF\xBD" "A"},                // high then a non-surrogate
      {"[\"caf\xC3\xA9 \xF0\x9F\x98\x80\"]", "caf\xC3\xA9 \xF0\x9F\x98\x80"},  // raw UTF-8
      {R"(["a\u0000b"])", "a"},                                  // NUL kept (checked below)
  };
  for (const Case& c : cases) {
    JsonReader r(c.json);
    ASSERT_TRUE(r.Read());
    ASSERT_TRUE(r.Read());
    ASSERT_EQ(r.Token(), JsonToken::String);
    // The table's text is a C string and would end at the NUL, so this row is compared against a
    // view with an explicit length of 3.
    if (std::string_view(c.json).find("u0000") != std::string_view::npos)
      EXPECT_EQ(r.StringValue(), std::string_view("a\0b", 3));
    else
      EXPECT_EQ(r.StringValue(), c.text) << c.json;
  }
}

TEST(JsonReader, MalformedInputRaisesDocumentedErrors) {
  // Shared by the rows whose text stops in the middle of a document or token.
  const std::string end = "Input doesn't evaluate to proper JSON text";
  struct Case {
    std::string text;
    std::string message;
  };
  // "Invalid token" names a complete token that stands in the wrong place or can't be used, such
  // as 1e400, which is well formed but past the range of double. "Invalid character" names the
  // character at which a token could not go on: in [01] a digit may not follow the leading zero,
  // and in [1.] a digit is missing before the bracket. Broken UTF-8 can't be shown as it is, so
  // the message carries U+FFFD instead.
  const Case cases[] = {
      {"42", "Invalid token '42' in input string"},
      {"\"abc\"", "Invalid token '\"abc\"' in input string"},
      {"[1,2", end},
      {"{\"a\":1", end},
      {"[\"abc", end},
      {"[\"\\u12", end},
      {"[tr", end},
      {"{\"a\":}", "Invalid token '}' in input string"},
      {"{\"a\":1,}", "Invalid token '}' in input string"},
      {"[1,]", "Invalid token ']' in input string"},
      {"{1:2}", "Invalid token '1' in input string"},
      {"{\"a\" \"b\"}", "Invalid token '\"b\"' in input string"},
      {"[1 2]", "Invalid token '2' in input string"},
      {"]", "Invalid token ']' in input string"},
      {"[01]", "Invalid character '1' in input string"},
      {"[1.]", "Invalid character ']' in input string"},
      {"[1e+]", "Invalid character ']' in input string"},
      {"[-]", "Invalid character ']' in input string"},
      {"[tru]", "Invalid character ']' in input string"},
      {"[True]", "Invalid character 'T' in input string"},
      {"[\"a\\x\"]", "Invalid character 'x' in input string"},
      {"[\"\\u12G4\"]", "Invalid character 'G' in input string"},
      {"[\"\xFF\"]", "Invalid character '\xEF\xBF\xBD' in input string"},        // invalid UTF-8
      {"[\"\xC0\x80\"]", "Invalid character '\xEF\xBF\xBD' in input string"},    // overlong
      {"[\"\xED\xA0\x80\"]", "Invalid character '\xEF\xBF\xBD' in input string"},  // surrogate
      {"[\xC3\xA9]", "Invalid character '\xC3\xA9' in input string"},
      {"@", "Invalid character '@' in input string"},
      {"[/x]", "Invalid character 'x' in input string"},
      {"{}x", "Invalid character 'x' in input string"},  // look-ahead after a document
      {"[1e400]", "Invalid token '1e400' in input string"},
      // A partial token at the top level is no empty text; a lone slash starts no comment.
      {"\"", end},
      {"tru", end},
      {"-", end},
      {"/", end},
      {"[1]/", end},
      {"{} tru", end},
      {"abc", "Invalid character 'a' in input string"},
      {std::string(600, '['), "Input nests deeper than 512 levels"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
  // 512 open arrays are the deepest nesting accepted; the row with 600 goes past it.
  EXPECT_EQ(ErrorOf(std::string(512, '[') + std::string(512, ']')), "no error");
  // After a document the next token is only checked lexically; it fails when read as a document.
  JsonReader r("{} 5");
  EXPECT_TRUE(r.Read());
  EXPECT_TRUE(r.Read());
  EXPECT_THROW(r.Read(), JsonException);
  // The cast gives the null a pointer type for the constructor call. The refusal comes from the
  // constructor and has a different exception type than bad text.
  EXPECT_THROW(JsonReader(static_cast<const char*>(nullptr)), std::invalid_argument);
}

TEST(JsonReader, ExtensionsCanBeSwitchedOff) {
  JsonReader quotes("['a']");
  quotes.SetAllowSingleQuotedStrings(false);
  // The bracket is read outside the check, which ties the expected failure to the quoted string
  // that follows.
  quotes.Read();
  EXPECT_THROW(quotes.Read(), JsonException);
  JsonReader comments("[/* c */ 1]");
  comments.SetAllowComments(false);
  comments.Read();
  try {
    comments.Read();
    // FAIL leaves the test at once, so a comment that is accepted despite the setting is reported.
    FAIL();
  } catch (const JsonException& e) {
    EXPECT_STREQ(e.what(), "Invalid character '/' in input string");
  }
}
