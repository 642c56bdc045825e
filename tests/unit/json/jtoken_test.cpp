/*
 * Checks the JToken tree: parsing text into nodes, reading them with or without fallbacks, editing
 * objects and arrays, comparing nodes and writing them out. Nodes are shared pointers, and storing
 * one under a key gives it that name, which error messages then quote. Three families of reads run
 * through the tests: As throws on the wrong kind, Get returns an empty result and Opt returns a
 * default. A lookup of an absent key yields a None node instead of a null pointer, so reads can
 * follow it directly.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/core/json.h"

using namespace game;

namespace {

// Catches JsonException alone. Errors of other types, such as the out_of_range from array edits,
// would pass through and are checked with EXPECT_THROW instead.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const JsonException& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(JToken, ParseAndOptParseFallbacks) {
  auto def = std::make_shared<JObject>();
  EXPECT_EQ(JToken::Parse(""), nullptr);
  EXPECT_EQ(JToken::Parse("   "), nullptr);
  // Blank text is no failure for JToken::OptParse, so the result is null and not the default.
  // JObject::OptParse further down does give its default for the same text.
  EXPECT_EQ(JToken::OptParse("", def), nullptr);
  EXPECT_THROW(JToken::Parse("42"), JsonException);
  EXPECT_EQ(JToken::OptParse("42", def), def);
  // Well-formed text of another kind gives null, while broken text throws.
  EXPECT_EQ(JObject::Parse("[1,2]"), nullptr);
  EXPECT_THROW(JObject::Parse("{bad"), JsonException);
  EXPECT_EQ(JObject::OptParse("[1,2]", def), def);
  EXPECT_EQ(JObject::OptParse("", def), def);
  // Unfinished tokens must not be mistaken for blank text, which would give null without an error.
  for (const char* text : {"\"", "tru", "-", "/", "abc"}) {
    EXPECT_THROW(JToken::Parse(text), JsonException) << text;
    EXPECT_EQ(JToken::OptParse(text, def), def) << text;
  }
  for (const char* text : {"", "[1,2]", "{bad", "tru"}) {
    // Without a default the caller gets a new empty object for blank, mismatched and broken text
    // alike, so the result needs no null test.
    JObjectPtr o = JObject::OptParse(text);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o, def);
    EXPECT_EQ(o->Count(), 0);
  }
  EXPECT_EQ(JArray::Parse("{}"), nullptr);
  EXPECT_EQ(JArray::OptParse("{}")->Count(), 0);
  EXPECT_EQ(JArray::OptParse("[1]")->Count(), 1);
}

TEST(JToken, TreeFromTextKeepsOrderAndNumberKinds) {
  // The number literals pick four node classes: 1 is a JInt, 1.5 a JFloat, 3000000000 is past 32
  // bits and a JLong, and 1e300 is past float and a JDouble.
  JObjectPtr o = JObject::Parse(R"({"a":1,"f":1.5,"l":3000000000,"d":1e300,"a":2,"s":"x","n":null,"b":[true]})");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Keys(), (std::vector<std::string>{"a", "f", "l", "d", "s", "n", "b"}));
  EXPECT_EQ((*o)["a"]->AsInt(), 2);  // a later duplicate replaces the value in place
  EXPECT_NE(dynamic_cast<JInt*>((*o)["a"].get()), nullptr);
  EXPECT_NE(dynamic_cast<JFloat*>((*o)["f"].get()), nullptr);
  EXPECT_NE(dynamic_cast<JLong*>((*o)["l"].get()), nullptr);
  EXPECT_NE(dynamic_cast<JDouble*>((*o)["d"].get()), nullptr);
  EXPECT_TRUE((*o)["n"]->IsNull());
  EXPECT_EQ((*o)["s"]->Name(), "s");
  EXPECT_EQ((*(*o)["b"])[0]->Name(), "");  // array elements have no name
  EXPECT_EQ(o->ToString(), R"({"a":2,"f":1.5,"l":3000000000,"d":1E+300,"s":"x","n":null,"b":[true]})");
}

TEST(JToken, TypedReadsByNodeKind) {
  JObjectPtr o = JObject::Parse(R"({"s":"12","i":7,"b":true,"f":2.5,"t":" TRUE ","x":"abc"})");
  const JToken& s = *(*o)["s"];
  // Opt converts the text "12" to a number, while Get and As accept number nodes alone and answer
  // with nullopt and an exception.
  EXPECT_EQ(s.OptInt(0), 12);
  EXPECT_EQ(s.OptFloat(0), 12.0f);
  EXPECT_EQ(s.GetInt(), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { s.AsInt(); }), "Try to do AsInt() on String token! (name=\"s\")");
  const JToken& i = *(*o)["i"];
  EXPECT_EQ(i.OptString(), "7");
  EXPECT_EQ(i.GetString(), std::nullopt);
  EXPECT_EQ(ErrorOf([&] { i.AsString(); }), "Try to do AsString() on Number token! (name=\"i\")");
  // A number is not read as a truth value: 7 gives back the default false.
  EXPECT_FALSE(i.OptBool(false));
  EXPECT_EQ(i.AsDouble(), 7.0);
  // A boolean node's own text is "True" with a capital, unlike the lower-case true inside written
  // JSON.
  EXPECT_EQ((*o)["b"]->OptString(), "True");
  EXPECT_EQ((*o)["f"]->AsInt(), 2);  // the fraction is dropped
  EXPECT_EQ((*o)["f"]->OptString(), "2.5");
  // Surrounding blanks and letter case don't matter when text is read as a boolean.
  EXPECT_TRUE((*o)["t"]->OptBool(false));
  EXPECT_EQ((*o)["x"]->OptInt(-1), -1);
  // Text numbers: a sign, digits, a fraction and an exponent, nothing else.
  for (const char* text : {"inf", "-inf", "nan", "infinity", "+Infinity", "NAN", "1e", "0x10", ""}) {
    // C's strtod would take inf, nan and 0x10, so the text has to be checked for its form before
    // such a conversion. A half-finished exponent counts as no number either.
    JString t(text);
    EXPECT_EQ(t.OptFloat(-1), -1.0f) << text;
    EXPECT_EQ(t.OptDouble(-1), -1.0) << text;
  }
  EXPECT_EQ(JString(" +1.5e2 ").OptDouble(0), 150.0);
  EXPECT_EQ(JString("-2.5").OptFloat(0), -2.5f);
  EXPECT_EQ(JLong(0x1'0000'0005LL).AsInt(), 5);  // 64 to 32 bits keeps the low bits
  // A double too large for 64 bits is held at the limit, in contrast to the wrap from 64 to 32
  // bits above.
  EXPECT_EQ(JDouble(1e300).AsLong(), INT64_MAX);
  EXPECT_EQ(std::get<bool>((*o)["b"]->AsValue()), true);
  EXPECT_EQ((*o)["b"]->OptValue(JBox(int32_t{1})), JBox(true));
  // An object has no number to offer, so the default comes back; the number node 7 is cast
  // straight to the enum.
  EXPECT_EQ(o->OptEnum<JType>(JType::Array), JType::Array);
  EXPECT_EQ((*o)["i"]->OptEnum<JType>(JType::None), static_cast<JType>(7));
  // The same node comes back and not a copy, so edits through the result reach the original.
  EXPECT_EQ(o->AsObject(), o);
  EXPECT_EQ(o->AsCollection(), o);
  EXPECT_EQ(o->GetArray(), nullptr);
  EXPECT_EQ(ErrorOf([&] { o->AsArray(); }), "Try to do AsArray() on Object token! (name=\"\")");
  // The no-argument forms on the node classes themselves; a null text reads as the empty text.
  EXPECT_EQ(JString::Null()->OptString(), "");
  EXPECT_EQ(std::make_shared<JBool>(true)->OptString(), "True");
  EXPECT_EQ(o->OptObject(), o);
  EXPECT_EQ(std::make_shared<JArray>()->OptArray()->Count(), 0);
}

TEST(JToken, MissingKeysAndPaths) {
  JObjectPtr o = JObject::Parse(R"({"a":{"list":[10,{"b":5}]}})");
  // The None node carries the key that was looked up, which lets a later error name it.
  JTokenPtr missing = (*o)["missing"];
  EXPECT_TRUE(missing->IsNone());
  EXPECT_FALSE(missing->IsValid());
  EXPECT_EQ(missing->Name(), "missing");
  EXPECT_FALSE(missing == nullptr);
  EXPECT_EQ(missing->OptInt(5), 5);
  EXPECT_EQ(missing->GetObject(), nullptr);
  EXPECT_EQ(missing->OptObject()->Count(), 0);
  EXPECT_EQ(o->Count(), 1);  // nothing was inserted
  // Reads with a default work on a None node, but stepping into it or counting it throws.
  EXPECT_EQ(ErrorOf([&] { (*missing)["x"]; }), "Try to do Get[string]() on None token! (name=\"missing\")");
  EXPECT_EQ(ErrorOf([&] { missing->Count(); }), "Try to do Count() on None token! (name=\"missing\")");
  // A path, unlike [], passes through missing parts without throwing and ends in a None node named
  // after the last part.
  JTokenPtr x = o->Get("missing.x");
  EXPECT_TRUE(x->IsNone());
  EXPECT_EQ(x->Name(), "x");
  EXPECT_EQ(o->Get("a.list.1.b")->AsInt(), 5);
  // Element 0 is the number 10, which has no members, so the result is a None node.
  EXPECT_EQ(o->Get("a.list.0.b")->Name(), "b");
  // A part that isn't a number can't address an array and throws, even within a path.
  EXPECT_EQ(ErrorOf([&] { o->Get("a.list.x"); }), "Try to do Get[string]() on Array token! (name=\"list\")");
  // Called on a number, Get doesn't split the path, and the whole text becomes the name.
  EXPECT_EQ(JInt(1).Get("p.q")->Name(), "p.q");
}

TEST(JToken, ArrayPositionsAndKeys) {
  auto o = std::make_shared<JObject>();
  // Storing the array names it "list", which the messages below quote.
  o->Set("list", JArray::Parse("[10,20,30]"));
  JTokenPtr a = (*o)["list"];
  EXPECT_EQ(ErrorOf([&] { (*a)[3]; }), "Index 3 out of array range! (count=3,name=\"list\")");
  EXPECT_EQ(ErrorOf([&] { (*a)[-1]; }), "Index -1 out of array range! (count=3,name=\"list\")");
  // A key made of digits is taken as a position in an array.
  EXPECT_EQ((*a)["1"]->AsInt(), 20);
  EXPECT_EQ(ErrorOf([&] { (*a)["x"]; }), "Try to do Get[string]() on Array token! (name=\"list\")");
  EXPECT_EQ(ErrorOf([&] { a->Set("x", nullptr); }), "Try to do Set[string]() on Array token! (name=\"list\")");
  JArrayPtr arr = a->AsArray();
  EXPECT_EQ(arr->First()->AsInt(), 10);
  EXPECT_EQ(arr->Last()->AsInt(), 30);
  EXPECT_EQ(JArray().First(), nullptr);
  EXPECT_EQ(JArray().Last(), nullptr);
  // A null pointer is stored as a JNull node, so reading the element back gives a node that can be
  // called.
  arr->Set("0", nullptr);
  EXPECT_TRUE((*arr)[0]->IsNull());
  // Inserting at the count appends: position 3 is allowed with three elements. There are then
  // four, so inserting at 5 and removing at 4 are both out of range.
  arr->Insert(3, JToken::Create(40));
  EXPECT_THROW(arr->Insert(5, nullptr), std::out_of_range);
  EXPECT_THROW(arr->RemoveAt(4), std::out_of_range);
  // The search compares values, so a newly made 30 finds the stored one. A 64-bit 30 further down
  // doesn't match, because the node classes differ.
  EXPECT_EQ(arr->IndexOf(JToken::Create(30)), 2);
  EXPECT_TRUE(arr->Remove(JToken::Create(20)));
  EXPECT_FALSE(arr->Contains(JToken::Create(int64_t{30})));
  std::vector<JTokenPtr> copy(4);
  // Three elements from offset 1 fill places 1 to 3 of the four. Offset 2 would need a fifth
  // place.
  arr->CopyTo(copy, 1);
  EXPECT_EQ(copy[3]->AsInt(), 40);
  EXPECT_THROW(arr->CopyTo(copy, 2), std::out_of_range);
  EXPECT_EQ(arr->ToString(), "[null,30,40]");
  EXPECT_EQ(ErrorOf([&] { JInt(1)[0]; }), "Try to do Get[int]() on Number token! (name=\"\")");
  EXPECT_EQ(ErrorOf([&] { JBool(true).Set(0, nullptr); }), "Try to do Set[int]() on Bool token! (name=\"\")");

  JObject keyed;
  // Objects turn an int key into its text, so 2 and "2" reach the same member.
  keyed.Set(2, JToken::Create("two"));
  EXPECT_EQ(keyed["2"]->AsString(), "two");
  EXPECT_EQ(keyed[2]->AsString(), "two");
}

TEST(JToken, Equality) {
  struct Case {
    JTokenPtr a, b;
    bool equal;
  };
  auto obj = std::make_shared<JObject>();
  // Numbers match within the same node class alone, and a null text differs from an empty one.
  // Objects are equal by identity, so two empty ones differ, while None nodes are equal whatever
  // their names.
  const Case cases[] = {
      {JToken::Create(1), JToken::Create(int64_t{1}), false},
      {JToken::Create(1), JToken::Create(1.0f), false},
      {JToken::Create(1), JToken::Create(1), true},
      {JToken::Create("a"), JToken::Create("a"), true},
      {JToken::Create("a"), JToken::Create("b"), false},
      {JString::Null(), JToken::Create(""), false},
      {std::make_shared<JObject>(), std::make_shared<JObject>(), false},
      {obj, obj, true},
      {std::make_shared<JNull>(), std::make_shared<JNull>(), true},
      {std::make_shared<JNone>("x"), std::make_shared<JNone>("y"), true},
      {std::make_shared<JNone>(), std::make_shared<JNull>(), false},
      {JToken::Create(1), nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << (c.a ? c.a->ToString() : "null") << " / " << (c.b ? c.b->ToString() : "null");
    EXPECT_EQ(c.a != c.b, !c.equal);
    // Equal nodes must have equal hash codes, or hashed containers would lose them. Unequal nodes
    // may share one, so nothing is checked for those.
    if (c.equal && c.b) {
      EXPECT_EQ(c.a->GetHashCode(), c.b->GetHashCode());
    }
  }
}

TEST(JToken, TextOutput) {
  auto arr = std::make_shared<JArray>();
  arr->Add(JToken::Create(2.0f));
  arr->Add(JToken::Create(2));
  arr->Add(JString::Null());
  EXPECT_EQ(arr->ToString(), "[2.0,2,null]");

  JTokenPtr quote = JToken::Create("a\"b");
  // A string node on its own gives its raw text. Quotes and escapes appear once it is written
  // inside a container, as the next line shows.
  EXPECT_EQ(quote->ToString(), "a\"b");
  EXPECT_EQ(JArray(std::vector<std::string>{"a\"b"}).ToString(), R"(["a\"b"])");
  EXPECT_EQ(JBool(false).ToString(), "False");
  EXPECT_EQ(JNone().ToString(), "null");
  EXPECT_EQ(JFloat(1e20f).ToString(), "1E+20");

  auto o = std::make_shared<JObject>();
  o->Set("a", JToken::Create(1));
  o->Set("b", JToken::Create(std::vector<int32_t>{1, 2}));
  o->Set("k", nullptr);
  EXPECT_EQ(o->ToString(), R"({"a":1,"b":[1,2],"k":null})");
  EXPECT_EQ(o->ToFormatString(), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\t1,\n\t\t2\n\t],\n\t\"k\": null\n}");
  EXPECT_EQ(JInt(3).ToFormatString(), "3");
  // A node stored under two keys is written under each of its keys.
  JTokenPtr shared = JToken::Create(5);
  JObject twice;
  twice.Set("x", shared);
  twice.Set("y", shared);
  // A node holds one name and the last Set wins, so output has to take the keys from the object
  // and not from its nodes.
  EXPECT_EQ(shared->Name(), "y");
  EXPECT_EQ(twice.ToString(), R"({"x":5,"y":5})");
}

TEST(JToken, CreateFromPlainValues) {
  EXPECT_TRUE(JToken::Create(nullptr)->IsNull());
  EXPECT_TRUE(JToken::Create(static_cast<const char*>(nullptr))->IsNull());
  EXPECT_TRUE(JToken::Create(std::optional<int32_t>())->IsNull());
  EXPECT_EQ(JToken::Create(std::optional<int32_t>(4))->AsInt(), 4);
  EXPECT_EQ(JToken::Create(std::string("s"))->AsString(), "s");
  // The value inside each std::any decides the node class, and a vector of them becomes an array.
  // Types outside the supported set, like the short below, are refused by name.
  std::vector<std::any> mixed{std::any(1), std::any(std::string("t")), std::any(true), std::any(2.5)};
  EXPECT_EQ(JToken::Create(std::any(mixed))->ToString(), R"([1,"t",true,2.5])");
  EXPECT_EQ(ErrorOf([] { JToken::Create(std::any(short{3})); }), "Can not cast from short to JToken!");
}

TEST(JToken, ObjectEditing) {
  JObject o;
  for (int i = 0; i < 40; ++i) o.Set(std::string("k").append(std::to_string(i)), JToken::Create(i));  // indexed lookups
  // Replacing a member of a large object must keep both the count and the position.
  o.Set("k7", JToken::Create(-7));
  EXPECT_EQ(o.Count(), 40);
  EXPECT_EQ(o["k7"]->AsInt(), -7);
  EXPECT_EQ(o.Keys()[7], "k7");
  EXPECT_TRUE(o.Remove("k3"));
  EXPECT_FALSE(o.Remove("k3"));
  // Removing k3 moves the members behind it one place forward, so the lookup index has to follow:
  // k39 must still be found and k4 now stands at position 3.
  EXPECT_EQ(o["k39"]->AsInt(), 39);
  EXPECT_TRUE(o["k3"]->IsNone());
  EXPECT_EQ(o.Keys()[3], "k4");
  o.Clear();
  EXPECT_EQ(o.Count(), 0);
  // Clear must empty the lookup index as well, or k4 would still lead to a removed entry.
  EXPECT_TRUE(o["k4"]->IsNone());
}

TEST(JToken, TreesBuiltOnOneThreadMayBeDroppedOnAnother) {
  // Node memory freed by a consumer thread returns to the producer's use.
  std::string text = "[";
  for (int i = 0; i < 5000; ++i) text += (i ? ",{\"k\":[" : "{\"k\":[") + std::to_string(i) + ",1.5,\"s\"]}";
  text += "]";
  // Several rounds let nodes freed by one consumer thread be used for the next tree.
  for (int round = 0; round < 4; ++round) {
    JTokenPtr tree = JToken::Parse(text);
    ASSERT_EQ(tree->Count(), 5000);
    // Moving the pointer makes the thread the sole owner, so the whole tree is destroyed there. A
    // copy would leave the last release to this thread.
    std::thread consumer([t = std::move(tree)]() mutable { t.reset(); });
    consumer.join();
  }
  // The path reads element 4999, then its member k, then position 0, which holds the loop index.
  EXPECT_EQ(JToken::Parse(text)->Get("4999.k.0")->AsInt(), 4999);
}
