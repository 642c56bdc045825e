/*
 * Checks the text JsonWriter produces and the call sequences it refuses. A writer keeps track of
 * where it stands in the document, and each call must fit that place: a name before a member's
 * value, closing brackets that match, and one document until Reset. WriteSample gives the layout
 * tests a common document, while ValueText shows single values by writing them into an array and
 * stripping its brackets. Both compact and tab-indented output are compared as exact text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "game/core/json_exception.h"
#include "game/core/json_text.h"

using game::JsonException;
using game::JsonWriter;

namespace {

// The text of one value written inside an array, without the brackets.
std::string ValueText(const std::function<void(JsonWriter&)>& write) {
  // The array gives the value a permitted place, as the writer refuses one at the top level. Its
  // brackets are the first and last characters, which substr removes.
  JsonWriter w;
  w.WriteArrayStart();
  write(w);
  w.WriteArrayEnd();
  std::string s = w.ToString();
  return s.substr(1, s.size() - 2);
}

// Writes one complete document with a nested array. The formats are compared over the same calls,
// so a difference in text comes from the writer's settings.
void WriteSample(JsonWriter& w) {
  w.WriteObjectStart();
  w.WritePropertyName("a");
  w.Write(1);
  w.WritePropertyName("b");
  w.WriteArrayStart();
  w.Write(1);
  w.Write(2);
  w.WriteArrayEnd();
  w.WriteObjectEnd();
}

}  // namespace

TEST(JsonWriter, CompactAndTabIndentedFormats) {
  JsonWriter compact;
  WriteSample(compact);
  EXPECT_EQ(compact.ToString(), R"({"a":1,"b":[1,2]})");

  JsonWriter pretty;
  pretty.SetPrettyPrint(true);
  WriteSample(pretty);
  EXPECT_EQ(pretty.ToString(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t]\n}");

  JsonWriter empty;
  empty.SetPrettyPrint(true);
  empty.WriteObjectStart();
  empty.WriteObjectEnd();
  // Even without members the closing brace goes on its own line.
  EXPECT_EQ(empty.ToString(), "{\n}");

  // Reset makes a finished writer usable again; a caller's sink keeps its earlier text.
  compact.Reset();
  WriteSample(compact);
  EXPECT_EQ(compact.ToString(), R"({"a":1,"b":[1,2]})");
  std::string sink = "x=";
  // Text goes straight into the caller's string, behind what it already holds, so ToString on this
  // writer stays empty. The string has to live as long as the writer writes to it.
  JsonWriter into(&sink);
  WriteSample(into);
  EXPECT_EQ(sink, R"(x={"a":1,"b":[1,2]})");
  EXPECT_EQ(into.ToString(), "");
  EXPECT_THROW(JsonWriter(nullptr), std::invalid_argument);
}

TEST(JsonWriter, ValueTexts) {
  struct Case {
    // NaN and infinity have no form in JSON and are written as null, as is a null C string.
    std::function<void(JsonWriter&)> write;
    std::string text;
  };
  // Floats keep 7 significant digits and doubles 15, and a whole value gets ".0". 1234567 has 7
  // digits and stays plain, while 16777216 has 8 and turns into 1.677722E+07. On the small side
  // 0.0001 stays plain and 1.5e-5 takes an exponent. -9007199254740993 is -(2^53 + 1), which a
  // double can't hold, so integers must not pass through one.
  const Case cases[] = {
      {[](JsonWriter& w) { w.Write(2.0f); }, "2.0"},
      {[](JsonWriter& w) { w.Write(1234567.0f); }, "1234567.0"},
      {[](JsonWriter& w) { w.Write(16777216.0f); }, "1.677722E+07"},
      {[](JsonWriter& w) { w.Write(0.1f); }, "0.1"},
      {[](JsonWriter& w) { w.Write(-65.613617f); }, "-65.61362"},
      {[](JsonWriter& w) { w.Write(1e20); }, "1E+20"},
      {[](JsonWriter& w) { w.Write(1.5e-5); }, "1.5E-05"},
      {[](JsonWriter& w) { w.Write(0.0001); }, "0.0001"},
      {[](JsonWriter& w) { w.Write(0.1); }, "0.1"},
      {[](JsonWriter& w) { w.Write(123456789012345678.0); }, "1.23456789012346E+17"},
      {[](JsonWriter& w) { w.Write(-0.0); }, "-0.0"},
      {[](JsonWriter& w) { w.Write(std::nan("")); }, "null"},
      {[](JsonWriter& w) { w.Write(-std::numeric_limits<float>::infinity()); }, "null"},
      {[](JsonWriter& w) { w.Write(2); }, "2"},
      {[](JsonWriter& w) { w.Write(int64_t{-9007199254740993}); }, "-9007199254740993"},
      {[](JsonWriter& w) { w.Write(std::numeric_limits<uint64_t>::max()); }, "18446744073709551615"},
      {[](JsonWriter& w) { w.Write(true); }, "true"},
      {[](JsonWriter& w) { w.Write(platform::Decimal::FromScaled(150, 2)); }, "1.50"},
      {[](JsonWriter& w) { w.Write(static_cast<const char*>(nullptr)); }, "null"},
      {[](JsonWriter& w) { w.Write("\xE4\xBB\xB7\xE6\xA0\xBC\n"); }, "\"\\u4EF7\\u683C\\n\""},
      {[](JsonWriter& w) { w.Write("\xF0\x9F\x98\x80"); }, "\"\\uD83D\\uDE00\""},
      {[](JsonWriter& w) { w.Write("a/b\"c\\d\te\x7F"); }, "\"a/b\\\"c\\\\d\\te\\u007F\""},
      {[](JsonWriter& w) { w.Write(std::string_view("\x01\0\b\f\r", 5)); }, "\"\\u0001\\u0000\\b\\f\\r\""},
      {[](JsonWriter& w) { w.Write("bad\xFF" "end\xE4\xBB"); }, "\"bad\\uFFFDend\\uFFFD\\uFFFD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueText(c.write), c.text);
}

TEST(JsonWriter, ValidationRefusesInvalidSequences) {
  struct Case {
    std::function<void(JsonWriter&)> write;
    const char* message;
  };
  const Case cases[] = {
      {[](JsonWriter& w) { w.WritePropertyName("a"); }, "Can't add a property here"},
      {[](JsonWriter& w) { w.Write(1); }, "Can't add a value here"},
      {[](JsonWriter& w) { w.WriteObjectEnd(); }, "Can't close an object here"},
      {[](JsonWriter& w) { w.WriteArrayEnd(); }, "Can't close an array here"},
      {[](JsonWriter& w) {
         // Closing the outermost object completes the document, so a further start is refused
         // until Reset.
         w.WriteObjectStart();
         w.WriteObjectEnd();
         w.WriteObjectStart();
       },
       "A complete JSON symbol has already been written"},
      {[](JsonWriter& w) {
         // A nested array inside an object needs a name first. The message differs from the one a
         // plain value gets in the same place.
         w.WriteObjectStart();
         w.WriteArrayStart();
       },
       "Expected a property"},
      {[](JsonWriter& w) {
         w.WriteObjectStart();
         w.Write("v");
       },
       "Can't add a value here"},
      {[](JsonWriter& w) {
         // The name a is still waiting for its value, so neither a closing brace nor, in the next
         // row, a second name may follow.
         w.WriteObjectStart();
         w.WritePropertyName("a");
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
      {[](JsonWriter& w) {
         w.WriteObjectStart();
         w.WritePropertyName("a");
         w.WritePropertyName("b");
       },
       "Can't add a property here"},
      {[](JsonWriter& w) {
         w.WriteArrayStart();
         w.WritePropertyName("a");
       },
       "Can't add a property here"},
      {[](JsonWriter& w) {
         w.WriteArrayStart();
         w.WriteObjectEnd();
       },
       "Can't close an object here"},
  };
  for (const Case& c : cases) {
    JsonWriter w;
    try {
      c.write(w);
      // Records the failure and lets the loop go on to the remaining rows.
      ADD_FAILURE() << "no error, expected " << c.message;
    } catch (const JsonException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  JsonWriter loose;
  // With validation off, even a value alone at the top level is written.
  loose.SetValidate(false);
  loose.Write(5);
  EXPECT_EQ(loose.ToString(), "5");
}

TEST(JsonWriter, IndentValueRescalesIndentation) {
  JsonWriter w;
  w.SetPrettyPrint(true);
  w.WriteArrayStart();
  // The array is already open with one tab per level. The new setting must apply to that open
  // level too, so the 1 gets two tabs and the closing bracket none.
  w.SetIndentValue(2);
  w.Write(1);
  w.WriteArrayEnd();
  EXPECT_EQ(w.ToString(), "[\n\t\t1\n]");
}
