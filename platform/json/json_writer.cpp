/*
 * Appends JSON text to a string while a stack of contexts records what may come next. A write
 * first runs DoValidation, which also counts the entry, then PutNewline, which derives the comma
 * from that count, then puts its text and last updates ExpectingValue. This order matters, because
 * separators and indentation depend on the context as it was before the write. The stack keeps a
 * base context at the bottom, and returning to it by closing a container marks the document as
 * complete.
 */
#include "platform/json/json_writer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/json/json_exception.h"
#include "platform/json/json_number_text.h"
#include "platform/json/json_utf8.h"

namespace platform {

// The base context is neither array nor object, so under validation only a container start is
// accepted at the top level.
JsonWriter::JsonWriter() : out_(&own_), start_(0) { stack_.emplace_back(); }

JsonWriter::JsonWriter(std::string* sink) : out_(sink), start_(0) {
  if (sink == nullptr) throw std::invalid_argument("writer");
  // Text already in the sink is not this writer's, so pretty printing puts no line break before
  // the first token.
  start_ = sink->size();
  stack_.emplace_back();
}

void JsonWriter::Reset() {
  stack_.clear();
  stack_.emplace_back();
  hasReachedEnd_ = false;
  indentation_ = 0;
  own_.clear();
  // Read after own_ is cleared, giving 0 for own text; a caller's sink keeps its content and the
  // next document follows it.
  start_ = out_->size();
}

std::string JsonWriter::ToString() const { return out_ == &own_ ? own_ : std::string(); }

std::string JsonWriter::TakeString() { return out_ == &own_ ? std::move(own_) : std::string(); }

void JsonWriter::SetIndentValue(int32_t units) {
  // Rescales the current depth: an indentation of 4 at 2 units per level becomes 6 at 3 units, so
  // the closing calls still bring it back to 0.
  if (indentValue_ != 0) indentation_ = indentation_ / indentValue_ * units;
  indentValue_ = units;
}

void JsonWriter::DoValidation(Condition condition) {
  WriterContext& ctx = stack_.back();
  // A property name counts and its value does not, so a member counts once. This runs even with
  // validation off, because the commas depend on it.
  if (!ctx.ExpectingValue) ++ctx.Count;
  if (!validate_) return;
  if (hasReachedEnd_) throw JsonException("A complete JSON symbol has already been written");
  switch (condition) {
    case Condition::InArray:
      if (!ctx.InArray) throw JsonException("Can't close an array here");
      break;
    case Condition::InObject:
      if (!ctx.InObject || ctx.ExpectingValue) throw JsonException("Can't close an object here");
      break;
    // A container may start at the top level, in an array or after a property name.
    case Condition::NotAProperty:
      if (ctx.InObject && !ctx.ExpectingValue) throw JsonException("Expected a property");
      break;
    case Condition::Property:
      if (!ctx.InObject || ctx.ExpectingValue) throw JsonException("Can't add a property here");
      break;
    case Condition::Value:
      if (!ctx.InArray && (!ctx.InObject || !ctx.ExpectingValue))
        throw JsonException("Can't add a value here");
      break;
  }
}

void JsonWriter::PutNewline(bool addComma) {
  const WriterContext& ctx = stack_.back();
  // A value after its property name stays on that line and takes no comma.
  if (ctx.ExpectingValue) return;
  // Count already includes the entry being written: in [1,2] the 1 sees a count of 1 and the 2 a
  // count of 2, which brings the comma.
  if (addComma && ctx.Count > 1) out_->push_back(',');
  if (prettyPrint_ && out_->size() > start_) out_->push_back('\n');
}

void JsonWriter::PutIndent() {
  if (prettyPrint_ && !stack_.back().ExpectingValue && indentation_ > 0)
    out_->append(static_cast<size_t>(indentation_), '\t');
}

void JsonWriter::Put(std::string_view text) {
  PutIndent();
  out_->append(text);
}

void JsonWriter::WriteObjectStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline(true);
  // Put before the new context is pushed, so the brace is separated and indented as an entry of
  // its parent.
  Put("{");
  stack_.push_back(WriterContext{0, false, true, false});
  if (prettyPrint_) indentation_ += indentValue_;
}

void JsonWriter::WriteArrayStart() {
  DoValidation(Condition::NotAProperty);
  PutNewline(true);
  Put("[");
  stack_.push_back(WriterContext{0, true, false, false});
  if (prettyPrint_) indentation_ += indentValue_;
}

void JsonWriter::WriteObjectEnd() {
  DoValidation(Condition::InObject);
  PutNewline(false);
  // The base context is never popped, so stack_.back() stays valid even when validation is off.
  if (stack_.size() > 1) stack_.pop_back();
  if (stack_.size() == 1)
    hasReachedEnd_ = true;
  else
    stack_.back().ExpectingValue = false;
  // Lowered before the brace is put, to align it with the level that opened it. The parent's
  // ExpectingValue is already cleared, otherwise PutIndent would skip the tabs.
  if (prettyPrint_) indentation_ -= indentValue_;
  Put("}");
}

void JsonWriter::WriteArrayEnd() {
  DoValidation(Condition::InArray);
  // No comma is asked for, since the closing bracket was itself counted as an entry.
  PutNewline(false);
  if (stack_.size() > 1) stack_.pop_back();
  if (stack_.size() == 1)
    hasReachedEnd_ = true;
  else
    stack_.back().ExpectingValue = false;
  if (prettyPrint_) indentation_ -= indentValue_;
  Put("]");
}

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Condition::Property);
  PutNewline(true);
  PutString(name);
  out_->append(prettyPrint_ ? ": " : ":");
  // Set last, because PutString indents the name only while no value is expected.
  stack_.back().ExpectingValue = true;
}

// Shared by numbers, booleans and null. The text goes out unquoted and unescaped, so callers must
// pass a complete JSON literal.
void JsonWriter::WriteNumberText(std::string_view text) {
  DoValidation(Condition::Value);
  PutNewline(true);
  Put(text);
  stack_.back().ExpectingValue = false;
}

void JsonWriter::Write(bool value) { WriteNumberText(value ? "true" : "false"); }

void JsonWriter::WriteNull() { WriteNumberText("null"); }

void JsonWriter::Write(const platform::Decimal& value) {
  char buf[platform::Decimal::kMaxTextLength];
  WriteNumberText(std::string_view(buf, value.Format(buf)));
}

void JsonWriter::Write(int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
  char buf[16];
  WriteNumberText(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

void JsonWriter::Write(int64_t value) {
  char buf[24];
  WriteNumberText(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

void JsonWriter::Write(uint64_t value) {
  char buf[24];
  WriteNumberText(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

// Text with neither '.' nor 'E' gets ".0", so 5 becomes 5.0 and the reader classifies it as a
// decimal again; 1E+20 passes unchanged.
void JsonWriter::WriteFloating(const char* buf, size_t len, bool finite) {
  if (!finite) {
    WriteNull();
    return;
  }
  std::string_view text(buf, len);
  for (char c : text) {
    if (c == '.' || c == 'E') {
      WriteNumberText(text);
      return;
    }
  }
  char with[json_text::kNumberBufferSize + 2];
  std::copy(buf, buf + len, with);
  with[len] = '.';
  with[len + 1] = '0';
  WriteNumberText(std::string_view(with, len + 2));
}

void JsonWriter::Write(float value) {
  char buf[json_text::kNumberBufferSize];
  bool finite = std::isfinite(value);
  WriteFloating(buf, finite ? json_text::FormatFloat(value, buf) : 0, finite);
}

void JsonWriter::Write(double value) {
  char buf[json_text::kNumberBufferSize];
  bool finite = std::isfinite(value);
  WriteFloating(buf, finite ? json_text::FormatDouble(value, buf) : 0, finite);
}

void JsonWriter::Write(const char* text) {
  if (text == nullptr)
    WriteNull();
  else
    Write(std::string_view(text));
}

void JsonWriter::Write(std::string_view text) {
  DoValidation(Condition::Value);
  PutNewline(true);
  PutString(text);
  stack_.back().ExpectingValue = false;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, uint32_t unit) {
  char e[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15],
               kHex[unit & 15]};
  out.append(e, 6);
}

// Plain bytes are copied in runs; the rest is escaped one character at a time.
template <bool KeepUtf8>
void AppendQuoted(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out.push_back('"');
  // Unsigned bytes keep the range tests right where char is signed and bytes from 0x80 up would be
  // negative.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto* run = p;
    while (p < end && *p >= 0x20 && *p != '"' && *p != '\\' && (KeepUtf8 ? *p <= 0x7F : *p <= 0x7E)) ++p;
    if (p != run) out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    if (p == end) break;
    unsigned char c = *p;
    switch (c) {
      case '\b': out.append("\\b"); ++p; continue;
      case '\t': out.append("\\t"); ++p; continue;
      case '\n': out.append("\\n"); ++p; continue;
      case '\f': out.append("\\f"); ++p; continue;
      case '\r': out.append("\\r"); ++p; continue;
      case '"': out.append("\\\""); ++p; continue;
      case '\\': out.append("\\\\"); ++p; continue;
      default: break;
    }
    // Control characters without a short escape come here, and 0x7F too unless KeepUtf8 is set.
    if (c < 0x80) {
      AppendUnit(out, c);
      ++p;
      continue;
    }
    uint32_t cp;
    size_t n = json_utf8::Decode(p, end, cp);
    if (n == 0) {
      AppendUnit(out, 0xFFFD);
      // Skips a single byte, so decoding can pick up at the next valid character; two stray bytes
      // give two replacements.
      ++p;
      continue;
    }
    if (KeepUtf8) {
      out.append(reinterpret_cast<const char*>(p), n);
    } else if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and whose
      // lower ten give DE00.
      cp -= 0x10000;
      AppendUnit(out, 0xD800 + (cp >> 10));
      AppendUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendUnit(out, cp);
    }
    p += n;
  }
  out.push_back('"');
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text, bool keepUtf8) {
  if (keepUtf8)
    AppendQuoted<true>(out, text);
  else
    AppendQuoted<false>(out, text);
}

// Serves both property names and string values, so the indentation is added here and not by the
// callers.
void JsonWriter::PutString(std::string_view text) {
  PutIndent();
  AppendQuoted<false>(*out_, text);
}

}  // namespace platform
