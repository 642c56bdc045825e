// JSON object mapper: writes plain records as JSON objects and reads text back into new records,
// driving the JsonReader and JsonWriter directly (no node tree).
//
// A record lists its mapped members once, in order; members left out (or marked with
// AERO_JSON_IGNORE for the reader of the code) are neither written nor read:
//
//   struct Score {
//     int32_t best = 0;
//     std::string name;
//     int32_t cached = 0;
//     int32_t Level() const;   void SetLevel(int32_t);
//     AERO_JSON_RECORD(Score, AERO_JSON_PROPERTY("level", Level, SetLevel), AERO_JSON_FIELD(best),
//                      AERO_JSON_FIELD(name), AERO_JSON_IGNORE(cached))
//   };
//   std::string text = JsonMapper::ToJson(score);            // {"level":3,"best":10,"name":"a"}
//   std::optional<Score> back = JsonMapper::ToObject<Score>(text);
//
// Mapped types: bool, integers, float, double, platform::Decimal, std::string, char, char32_t,
// JsonDateTime, enumerations (as integers), std::vector, std::map / std::unordered_map (keys:
// text, integers, enumerations), std::optional and std::shared_ptr (empty = null), and records.
// A JSON null read into a string, vector, map or record gives an empty one; into a number, bool,
// enumeration or decimal it raises. Numbers read into double or decimal members use the literal
// text at full precision (the reader holds decimal literals as floats), and unsigned 64-bit
// members and 64-bit enumerations take integers above the signed range from the literal too.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/json_exception.h"
#include "game/core/json_text.h"
#include "game/core/json_type_name.h"
#include "platform/decimal.h"

namespace game {

// A date and time in whole seconds (UTC); written as "MM/dd/yyyy HH:mm:ss".
using JsonDateTime = std::chrono::sys_seconds;

// ---- Member declarations --------------------------------------------------------------------

template <class C, class M>
struct JsonField {
  std::string_view name;
  M C::*ptr;
};

template <class C, class Getter, class Setter>
struct JsonProperty {
  std::string_view name;
  Getter get;  // const member function
  Setter set;  // member function taking the value, or nullptr for a read-only property
};

struct JsonIgnored {
  std::string_view name;
};

template <class C, class Getter, class Setter>
constexpr JsonProperty<C, Getter, Setter> MakeJsonProperty(std::string_view name, Getter get, Setter set) {
  return {name, get, set};
}

#define AERO_JSON_RECORD(Type, ...)                                                \
  using JsonSelf = Type;                                                           \
  static constexpr std::string_view JsonRecordName() { return #Type; }             \
  static constexpr auto JsonMembers() { return std::make_tuple(__VA_ARGS__); }
#define AERO_JSON_FIELD(member) \
  ::game::JsonField<JsonSelf, decltype(JsonSelf::member)> { #member, &JsonSelf::member }
#define AERO_JSON_PROPERTY(name, getter, setter) \
  ::game::MakeJsonProperty<JsonSelf>(name, &JsonSelf::getter, &JsonSelf::setter)
#define AERO_JSON_READONLY(name, getter) ::game::MakeJsonProperty<JsonSelf>(name, &JsonSelf::getter, nullptr)
#define AERO_JSON_IGNORE(member) \
  ::game::JsonIgnored { #member }

// ---- Converter registries ---------------------------------------------------------------------

namespace json_mapper_detail {

// Objects nested deeper than this are refused when written, so a cycle cannot run away.
inline constexpr int kMaxNestingDepth = 100;

using AnyExporter = std::function<void(const void* value, JsonWriter& writer)>;
using AnyImporter = std::function<void(const void* json, void* value)>;

const AnyExporter* FindExporter(std::type_index type);
void AddExporter(std::type_index type, AnyExporter exporter);
const AnyImporter* FindImporter(std::type_index json, std::type_index value);
void AddImporter(std::type_index json, std::type_index value, AnyImporter importer);
// Writes with the shared writer under its lock and returns the text.
std::string WriteShared(bool pretty, const std::function<void(JsonWriter&)>& write);
// Skips the value that follows the current property name.
void SkipValue(JsonReader& reader);
std::string FormatDateTime(JsonDateTime t);
JsonDateTime ParseDateTime(std::string_view text);
[[noreturn]] void ThrowOverflow(std::string_view value, const std::string& type);
// The one code point of a UTF-8 text, or nothing.
std::optional<char32_t> SingleCodePoint(const std::string& text);
// True for a number literal without fraction or exponent.
bool IsIntegerLiteral(std::string_view text);
// The value of an integer literal from 0 to 2^64 - 1, or nothing.
std::optional<uint64_t> UnsignedLiteral(std::string_view text);

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
concept Record = requires { T::JsonMembers(); };
template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
                       !std::is_same_v<T, wchar_t>;
template <class T>
concept Int32Like = PlainInteger<T> && std::is_signed_v<T> && sizeof(T) == 4;
template <class T>
concept Int64Like = PlainInteger<T> && std::is_signed_v<T> && sizeof(T) == 8;
template <class T>
concept StringLike = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T>
std::string TypeName() {
  if constexpr (Record<T>) return std::string(T::JsonRecordName());
  else if constexpr (std::is_same_v<T, std::string>) return "string";
  else if constexpr (std::is_same_v<T, platform::Decimal>) return "decimal";
  else if constexpr (std::is_same_v<T, JsonDateTime>) return "date-time";
  else return JsonTypeName(typeid(T));
}

template <class T>
bool Fits(int64_t v) {
  if constexpr (std::is_signed_v<T>) {
    return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
           v <= static_cast<int64_t>(std::numeric_limits<T>::max());
  } else {
    return v >= 0 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  }
}

inline std::string ValueText(int32_t v) { return std::to_string(v); }
inline std::string ValueText(int64_t v) { return std::to_string(v); }
inline std::string ValueText(float v) { return json_text::FloatText(v); }
inline std::string ValueText(double v) { return json_text::DoubleText(v); }
inline std::string ValueText(bool v) { return v ? "true" : "false"; }
inline const std::string& ValueText(const std::string& v) { return v; }

// ---- Writing -------------------------------------------------------------------------------

template <class T>
void WriteValue(const T& value, JsonWriter& writer, int depth);

template <class C, class Tuple>
void WriteMembers(const C& record, const Tuple& members, JsonWriter& writer, int depth) {
  std::apply(
      [&](const auto&... member) {
        auto one = [&](const auto& m) {
          using M = std::remove_cvref_t<decltype(m)>;
          if constexpr (std::is_same_v<M, JsonIgnored>) {
            return;
          } else if constexpr (requires { m.ptr; }) {
            writer.WritePropertyName(m.name);
            WriteValue(record.*(m.ptr), writer, depth);
          } else {
            writer.WritePropertyName(m.name);
            WriteValue((record.*(m.get))(), writer, depth);
          }
        };
        (one(member), ...);
      },
      members);
}

template <class K>
std::string KeyText(const K& key) {
  if constexpr (StringLike<K>) return std::string(key);
  else if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<int64_t>(key));
  else return std::to_string(key);
}

template <class T>
void WriteValue(const T& value, JsonWriter& writer, int depth) {
  if (depth > kMaxNestingDepth)
    throw JsonException("Max allowed object depth reached while trying to export from type " + TypeName<T>());
  if constexpr (IsOptional<T>::value || IsShared<T>::value) {
    if (!value) writer.WriteNull();
    else WriteValue(*value, writer, depth);
  } else if constexpr (StringLike<T>) {
    writer.Write(std::string_view(value));
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool>) {
    writer.Write(value);
  } else if constexpr (Int32Like<T>) {
    writer.Write(static_cast<int32_t>(value));
  } else if constexpr (Int64Like<T>) {
    writer.Write(static_cast<int64_t>(value));
  } else if constexpr (IsVector<T>::value) {
    writer.WriteArrayStart();
    for (const auto& element : value) WriteValue(static_cast<const typename T::value_type&>(element), writer, depth + 1);
    writer.WriteArrayEnd();
  } else if constexpr (IsMap<T>::value) {
    writer.WriteObjectStart();
    for (const auto& [k, v] : value) {
      writer.WritePropertyName(KeyText(k));
      WriteValue(v, writer, depth + 1);
    }
    writer.WriteObjectEnd();
  } else {
    if (const AnyExporter* custom = FindExporter(typeid(T))) {
      (*custom)(&value, writer);
      return;
    }
    if constexpr (PlainInteger<T> && std::is_signed_v<T>) {
      writer.Write(static_cast<int32_t>(value));  // 8- and 16-bit
    } else if constexpr (PlainInteger<T>) {
      if constexpr (sizeof(T) >= 4) writer.Write(static_cast<uint64_t>(value));
      else writer.Write(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, char>) {
      writer.Write(std::string_view(&value, 1));
    } else if constexpr (std::is_same_v<T, char32_t>) {
      std::string s;
      json_utf8::Append(s, static_cast<uint32_t>(value));
      writer.Write(s);
    } else if constexpr (std::is_same_v<T, platform::Decimal>) {
      writer.Write(value);
    } else if constexpr (std::is_same_v<T, JsonDateTime>) {
      writer.Write(FormatDateTime(value));
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      if constexpr (sizeof(U) == 8 || (std::is_unsigned_v<U> && sizeof(U) == 4))
        writer.Write(static_cast<uint64_t>(static_cast<U>(value)));
      else
        writer.Write(static_cast<int32_t>(static_cast<U>(value)));
    } else if constexpr (Record<T>) {
      writer.WriteObjectStart();
      WriteMembers(value, T::JsonMembers(), writer, depth + 1);
      writer.WriteObjectEnd();
    } else {
      static_assert(sizeof(T) == 0, "JsonMapper: declare the record's members with AERO_JSON_RECORD");
    }
  }
}

// ---- Reading -------------------------------------------------------------------------------

template <class T>
bool ReadCurrent(JsonReader& reader, T& out);

inline JsonToken ReadNextToken(JsonReader& reader) {
  if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
  return reader.Token();
}

// Reads the next value into out; false when the token was the end of the enclosing array.
template <class T>
bool ReadNext(JsonReader& reader, T& out) {
  if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
  return ReadCurrent(reader, out);
}

// Conversions of a JSON value of kind K into T that are not an exact match.
template <class K, class T>
bool BaseImport(const K& v, JsonReader& reader, T& out) {
  if constexpr (std::is_same_v<K, int32_t> && (PlainInteger<T> || std::is_floating_point_v<T>)) {
    if constexpr (PlainInteger<T>) {
      if (!Fits<T>(v)) ThrowOverflow(ValueText(v), TypeName<T>());
    }
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<K, int64_t> && PlainInteger<T> && sizeof(T) >= 4) {
    if (!Fits<T>(v)) ThrowOverflow(ValueText(v), TypeName<T>());
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<K, int64_t> && std::is_floating_point_v<T>) {
    out = static_cast<T>(v);
    return true;
  } else if constexpr ((std::is_same_v<K, int32_t> || std::is_same_v<K, int64_t>) &&
                       std::is_same_v<T, platform::Decimal>) {
    out = platform::Decimal(v);
    return true;
  } else if constexpr (std::is_same_v<K, double> && PlainInteger<T> && std::is_unsigned_v<T> && sizeof(T) == 8) {
    // An integer above the signed 64-bit range, which the reader holds as a double.
    if (!IsIntegerLiteral(reader.NumberText())) return false;
    std::optional<uint64_t> u = UnsignedLiteral(reader.NumberText());
    if (!u) ThrowOverflow(reader.NumberText(), TypeName<T>());
    out = static_cast<T>(*u);
    return true;
  } else if constexpr (std::is_same_v<K, float> && std::is_same_v<T, double>) {
    out = json_text::ParseDouble(reader.NumberText()).value_or(static_cast<double>(v));
    return true;
  } else if constexpr ((std::is_same_v<K, float> || std::is_same_v<K, double>) &&
                       std::is_same_v<T, platform::Decimal>) {
    platform::Decimal d;
    if (platform::Decimal::TryParse(reader.NumberText(), d)) out = d;
    else out = platform::Decimal(static_cast<double>(v));  // out of range: raises an overflow error
    return true;
  } else if constexpr (std::is_same_v<K, std::string> && std::is_same_v<T, char>) {
    if (v.size() != 1) throw JsonException("String '" + v + "' must be exactly one character long");
    out = v[0];
    return true;
  } else if constexpr (std::is_same_v<K, std::string> && std::is_same_v<T, char32_t>) {
    std::optional<char32_t> c = SingleCodePoint(v);
    if (!c) throw JsonException("String '" + v + "' must be exactly one character long");
    out = *c;
    return true;
  } else if constexpr (std::is_same_v<K, std::string> && std::is_same_v<T, JsonDateTime>) {
    out = ParseDateTime(v);
    return true;
  } else {
    return false;
  }
}

template <class K, class T>
void Assign(const K& v, JsonReader& reader, T& out) {
  if constexpr (std::is_same_v<K, T>) {
    out = v;
    return;
  } else {
    if (const AnyImporter* custom = FindImporter(typeid(K), typeid(T))) {
      (*custom)(&v, &out);
      return;
    }
    if (BaseImport(v, reader, out)) return;
    if constexpr (std::is_enum_v<T> && std::is_integral_v<K>) {
      out = static_cast<T>(v);
      return;
    } else if constexpr (std::is_enum_v<T> && std::is_same_v<K, double> && sizeof(T) == 8) {
      // 64-bit enumerations are written unsigned, so their text may lie above the signed range.
      if (std::optional<uint64_t> u = UnsignedLiteral(reader.NumberText())) {
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(*u));
        return;
      }
    } else if constexpr (std::is_class_v<T> && std::is_convertible_v<const K&, T>) {
      out = v;
      return;
    }
    throw JsonException("Can't assign value '" + std::string(ValueText(v)) + "' (type " + TypeName<K>() +
                        ") to type " + TypeName<T>());
  }
}

template <class C, class Tuple>
bool ReadMember(JsonReader& reader, C& record, const Tuple& members, std::string_view name) {
  bool found = false;
  std::apply(
      [&](const auto&... member) {
        auto one = [&](const auto& m) {
          using M = std::remove_cvref_t<decltype(m)>;
          if constexpr (!std::is_same_v<M, JsonIgnored>) {
            if (found || m.name != name) return;
            found = true;
            if constexpr (requires { m.ptr; }) {
              ReadNext(reader, record.*(m.ptr));
            } else {
              std::remove_cvref_t<decltype((record.*(m.get))())> value{};
              ReadNext(reader, value);
              if constexpr (!std::is_same_v<decltype(m.set), std::nullptr_t>) (record.*(m.set))(std::move(value));
            }
          }
        };
        (one(member), ...);
      },
      members);
  return found;
}

template <class K>
K KeyFromText(const std::string& text) {
  if constexpr (StringLike<K>) {
    return K(text);
  } else {
    std::optional<int64_t> v = json_text::ParseLong(text);
    using I = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
    if (!v || !Fits<I>(*v))
      throw JsonException("Can't assign value '" + text + "' (type string) to type " + TypeName<K>());
    return static_cast<K>(*v);
  }
}

template <class T>
bool ReadCurrent(JsonReader& reader, T& out) {
  static_assert(!std::is_same_v<T, std::string_view>, "JsonMapper: read text into std::string (a view would dangle)");
  const JsonToken token = reader.Token();
  if (token == JsonToken::ArrayEnd) return false;
  if constexpr (IsOptional<T>::value) {
    if (token == JsonToken::Null) {
      out.reset();
    } else {
      typename T::value_type v{};
      ReadCurrent(reader, v);
      out = std::move(v);
    }
    return true;
  } else if constexpr (IsShared<T>::value) {
    if (token == JsonToken::Null) {
      out.reset();
    } else {
      auto p = std::make_shared<typename T::element_type>();
      ReadCurrent(reader, *p);
      out = std::move(p);
    }
    return true;
  } else {
    switch (token) {
      case JsonToken::Null:
        if constexpr (StringLike<T> || IsVector<T>::value || IsMap<T>::value || Record<T>) {
          out = T{};
          return true;
        } else {
          throw JsonException("Can't assign null to an Instance of type " + TypeName<T>());
        }
      case JsonToken::Int: Assign(reader.IntValue(), reader, out); return true;
      case JsonToken::Long: Assign(reader.LongValue(), reader, out); return true;
      case JsonToken::Float: Assign(reader.FloatValue(), reader, out); return true;
      case JsonToken::Double: Assign(reader.DoubleValue(), reader, out); return true;
      case JsonToken::Boolean: Assign(reader.BoolValue(), reader, out); return true;
      case JsonToken::String: Assign(std::string(reader.StringValue()), reader, out); return true;
      case JsonToken::ArrayStart:
        if constexpr (IsVector<T>::value) {
          out.clear();
          for (;;) {
            typename T::value_type element{};
            if (!ReadNext(reader, element)) break;
            out.push_back(std::move(element));
          }
          return true;
        } else {
          throw JsonException("Type " + TypeName<T>() + " can't act as an array");
        }
      case JsonToken::ObjectStart:
        if constexpr (IsMap<T>::value) {
          out.clear();
          while (ReadNextToken(reader) == JsonToken::PropertyName) {
            auto key = KeyFromText<typename T::key_type>(std::string(reader.StringValue()));
            typename T::mapped_type value{};
            ReadNext(reader, value);
            out.insert_or_assign(std::move(key), std::move(value));
          }
          return true;
        } else if constexpr (Record<T>) {
          out = T{};
          while (ReadNextToken(reader) == JsonToken::PropertyName) {
            std::string name(reader.StringValue());
            if (ReadMember(reader, out, T::JsonMembers(), name)) continue;
            if (!reader.SkipNonMembers())
              throw JsonException("The type " + TypeName<T>() + " doesn't have the property '" + name + "'");
            SkipValue(reader);
          }
          return true;
        } else {
          throw JsonException("Type " + TypeName<T>() + " can't act as an object");
        }
      default: return true;
    }
  }
}

}  // namespace json_mapper_detail

class JsonMapper {
 public:
  static constexpr int kMaxNestingDepth = json_mapper_detail::kMaxNestingDepth;

  // Compact or tab-indented text of a value (through the shared writer). An empty optional or
  // shared pointer throws std::invalid_argument ("obj").
  template <class T>
  static std::string ToJson(const T& value, bool pretty = false) {
    if constexpr (json_mapper_detail::IsOptional<T>::value || json_mapper_detail::IsShared<T>::value) {
      if (!value) throw std::invalid_argument("obj");
    }
    return json_mapper_detail::WriteShared(pretty,
                                           [&](JsonWriter& w) { json_mapper_detail::WriteValue(value, w, 0); });
  }
  template <class T>
  static void ToJson(const T& value, JsonWriter& writer) {
    json_mapper_detail::WriteValue(value, writer, 0);
  }

  // A T read from the next value of the text; empty when the text holds nothing or a JSON null.
  template <class T>
  static std::optional<T> ToObject(JsonReader& reader) {
    if (!reader.Read() || reader.Token() == JsonToken::Null) return std::nullopt;
    T value{};
    json_mapper_detail::ReadCurrent(reader, value);
    return value;
  }
  template <class T>
  static std::optional<T> ToObject(std::string_view text) {
    JsonReader reader(text);
    return ToObject<T>(reader);
  }
  template <class T>
  static std::optional<T> ToObject(std::istream& source) {
    JsonReader reader(source);
    return ToObject<T>(reader);
  }

  // Custom converters, consulted before the built-in ones; a later registration for the same
  // type (pair) replaces the earlier one. Register them before mapping starts (not locked).
  template <class T>
  static void RegisterExporter(std::function<void(const T&, JsonWriter&)> exporter) {
    json_mapper_detail::AddExporter(typeid(T), [f = std::move(exporter)](const void* v, JsonWriter& w) {
      f(*static_cast<const T*>(v), w);
    });
  }
  template <class TJson, class TValue>
  static void RegisterImporter(std::function<TValue(const TJson&)> importer) {
    json_mapper_detail::AddImporter(typeid(TJson), typeid(TValue), [f = std::move(importer)](const void* j, void* v) {
      *static_cast<TValue*>(v) = f(*static_cast<const TJson*>(j));
    });
  }
  static void UnregisterExporters();
  static void UnregisterImporters();
};

}  // namespace game
