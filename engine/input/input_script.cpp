#include "engine/input/input_script.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "platform/json/json_exception.h"
#include "platform/json/json_reader.h"
#include "platform/read_file.h"

namespace engine {
namespace {

// A script is a few thousand lines at most; anything far larger is not a script.
constexpr uintmax_t kMaxScriptBytes = 16u << 20;

// One line of a script: a flat JSON object of numbers, strings, booleans and [x, y] pairs, read with
// the shared JSON token reader in its strict form (no comments, no single quotes).
class LineReader {
 public:
  explicit LineReader(std::string_view line) : r_(line) {
    r_.SetAllowComments(false);
    r_.SetAllowSingleQuotedStrings(false);
  }

  // Syntax errors come out of the token reader as exceptions; they are turned into the same false
  // and reason that the checks in ParseObject give. On false, e may be partly filled.
  bool Parse(ScriptEvent& e, std::string& error) {
    try {
      return ParseObject(e, error);
    } catch (const platform::JsonException& x) {
      return Fail(error, std::string("not JSON: ") + x.what());
    }
  }

 private:
  bool ParseObject(ScriptEvent& e, std::string& error) {
    using platform::JsonToken;
    if (!r_.Read() || r_.Token() != JsonToken::ObjectStart) return Fail(error, "expected '{' at the start of the line");
    bool haveT = false, haveAction = false, haveFocus = false;
    bool empty = true;
    for (;;) {
      if (!r_.Read()) return Fail(error, "expected ',' or '}'");
      if (r_.Token() == JsonToken::ObjectEnd) break;
      if (r_.Token() != JsonToken::PropertyName) return Fail(error, "expected a quoted key");
      empty = false;
      std::string key(r_.StringValue());
      if (!r_.Read()) return Fail(error, "expected a value after \"" + key + "\"");
      if (key == "t") {
        double v;
        if (!Number(v)) return Fail(error, "\"t\" must be a number");
        if (!(v >= 0) || !std::isfinite(v)) return Fail(error, "\"t\" must be a time of 0 or more seconds");
        e.t = v;
        haveT = true;
      } else if (key == "down" || key == "move" || key == "up") {
        if (haveAction) return Fail(error, "more than one event on a line");
        Vec2 p;
        if (!Point(p)) return Fail(error, "\"" + key + "\" must be an array of two numbers [x, y]");
        e.kind = key == "down" ? ScriptEvent::Kind::Down : key == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
        e.point = p;
        haveAction = true;
      } else if (key == "key" || key == "screenshot") {
        if (haveAction) return Fail(error, "more than one event on a line");
        if (r_.Token() != JsonToken::String) return Fail(error, "\"" + key + "\" must be a string");
        std::string v(r_.StringValue());
        if (key == "key") {
          if (KeyFromName(v) == KeyCode::None) return Fail(error, "unknown key \"" + v + "\"");
          e.kind = ScriptEvent::Kind::Key;
        } else {
          if (v.empty()) return Fail(error, "\"screenshot\" needs a file name");
          e.kind = ScriptEvent::Kind::Screenshot;
        }
        e.text = v;
        haveAction = true;
      } else if (key == "tap" || key == "focus") {
        if (key == "tap" && haveAction) return Fail(error, "more than one event on a line");
        if (r_.Token() != JsonToken::String || r_.StringValue().empty())
          return Fail(error, "\"" + key + "\" must name an object");
        if (!e.path.empty()) return Fail(error, "more than one object named on a line");
        e.path = std::string(r_.StringValue());
        if (key == "tap") {
          e.kind = ScriptEvent::Kind::Tap;
          haveAction = true;
        } else {
          haveFocus = true;
        }
      } else if (key == "expect") {
        if (haveAction) return Fail(error, "more than one event on a line");
        if (!ParseExpect(e.expect, error)) return false;
        e.kind = ScriptEvent::Kind::Expect;
        haveAction = true;
      } else if (key == "pause" || key == "resume" || key == "quit") {
        if (haveAction) return Fail(error, "more than one event on a line");
        if (r_.Token() != JsonToken::Boolean) return Fail(error, "\"" + key + "\" must be true or false");
        bool v = r_.BoolValue();
        if (key == "quit") {
          if (!v) return Fail(error, "\"quit\" must be true");
          e.kind = ScriptEvent::Kind::Quit;
        } else {
          bool pause = (key == "pause") == v;
          e.kind = pause ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Resume;
        }
        haveAction = true;
      } else {
        return Fail(error, "unknown key \"" + key + "\"");
      }
    }
    if (empty) return Fail(error, "empty object");
    if (r_.Read()) return Fail(error, "text after the closing '}'");
    if (!haveT) return Fail(error, "missing \"t\"");
    if (!haveAction) return Fail(error, "no event (down, move, up, tap, key, expect, pause, resume, screenshot or quit)");
    if (haveFocus && e.kind != ScriptEvent::Kind::Key) return Fail(error, "\"focus\" goes with a \"key\"");
    return true;
  }

  // {"active":P} {"inactive":P} {"absent":P} {"focus":P} {"text":P,"is":S} {"text":P,"has":S}
  bool ParseExpect(ScriptExpect& x, std::string& error) {
    using platform::JsonToken;
    using K = ScriptExpect::Kind;
    if (r_.Token() != JsonToken::ObjectStart) return Fail(error, "\"expect\" must be an object");
    bool haveWords = false, textIs = false;
    std::string words;
    for (;;) {
      if (!r_.Read()) return Fail(error, "expected ',' or '}' in \"expect\"");
      if (r_.Token() == JsonToken::ObjectEnd) break;
      if (r_.Token() != JsonToken::PropertyName) return Fail(error, "expected a quoted key in \"expect\"");
      std::string key(r_.StringValue());
      if (!r_.Read()) return Fail(error, "expected a value after \"" + key + "\"");
      if (key == "overlay") {
        if (r_.Token() != JsonToken::Boolean) return Fail(error, "\"overlay\" must be true or false");
        if (x.kind != K::None) return Fail(error, "one expectation a line");
        x.kind = r_.BoolValue() ? K::Overlay : K::NoOverlay;
        continue;
      }
      if (r_.Token() != JsonToken::String) return Fail(error, "\"" + key + "\" in \"expect\" must be a string");
      std::string v(r_.StringValue());
      if (key == "is" || key == "has") {
        if (haveWords) return Fail(error, "\"expect\" takes one of \"is\" or \"has\"");
        haveWords = true;
        textIs = key == "is";
        words = v;
        continue;
      }
      K kind = key == "active" ? K::Active : key == "inactive" ? K::Inactive : key == "absent" ? K::Absent
               : key == "focus" ? K::Focus : key == "text" ? K::TextIs : K::None;
      if (kind == K::None) return Fail(error, "unknown expectation \"" + key + "\"");
      if (x.kind != K::None) return Fail(error, "one expectation a line");
      if (v.empty()) return Fail(error, "\"" + key + "\" must name an object");
      x.kind = kind;
      x.path = v;
    }
    if (x.kind == K::None) return Fail(error, "\"expect\" needs active, inactive, absent, focus, text or overlay");
    if ((x.kind == K::TextIs) != haveWords)
      return Fail(error, haveWords ? "\"is\" and \"has\" go with \"text\"" : "\"text\" needs \"is\" or \"has\"");
    if (x.kind == K::TextIs && !textIs) x.kind = K::TextHas;
    x.text = words;
    return true;
  }

  // Returns false so that a check can set its reason and leave in one statement.
  bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }
  // The current token as a number.
  bool Number(double& v) const {
    using platform::JsonToken;
    // Looks at the token already read and does not advance the reader.
    switch (r_.Token()) {
      case JsonToken::Int: v = r_.IntValue(); return true;
      case JsonToken::Long: v = static_cast<double>(r_.LongValue()); return true;
      case JsonToken::Float:
      case JsonToken::Double: {
        // The literal itself, not the single-precision value of a short literal.
        std::string text(r_.NumberText());
        char* end = nullptr;
        v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so only a literal read to its end
        // counts.
        return end && *end == '\0';
      }
      default: return false;
    }
  }
  // Expects the opening bracket as the current token and takes exactly two numbers. p is written
  // only on success.
  bool Point(Vec2& p) {
    using platform::JsonToken;
    double x, y;
    if (r_.Token() != JsonToken::ArrayStart) return false;
    if (!r_.Read() || !Number(x)) return false;
    if (!r_.Read() || !Number(y)) return false;
    if (!r_.Read() || r_.Token() != JsonToken::ArrayEnd) return false;
    // strtod gives infinity for a literal beyond a double's range, such as 1e999.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  platform::JsonReader r_;
};

}  // namespace

ScriptParse ParseInputScript(const std::string& text, const std::string& file) {
  ScriptParse out;
  // Drops the events of earlier good lines, so a failed parse carries an error and no events.
  auto fail = [&](int line, const std::string& why) {
    out.events.clear();
    out.error = file + ":" + std::to_string(line) + ": " + why;
    return out;
  };
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line needs no newline; start then lands past the end of the text and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++number;
    if (line.find('\0') != std::string_view::npos) return fail(number, "not text (a NUL byte)");
    // The carriage return counts as blank, so empty lines in files with Windows line ends are
    // skipped too. They have already been counted, which keeps line numbers in messages true to
    // the file.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    ScriptEvent e;
    e.line = number;
    std::string why;
    if (!LineReader(line).Parse(e, why)) return fail(number, why);
    // Events fire in the order of the file: one that goes back in time is a mistake in the script.
    if (!out.events.empty() && e.t < out.events.back().t) {
      std::ostringstream msg;
      msg << "\"t\" goes back in time (" << e.t << " after " << out.events.back().t << " on line "
          << out.events.back().line << ")";
      return fail(number, msg.str());
    }
    // Equal times pass and fire in the order written.
    out.events.push_back(e);
  }
  return out;
}

ScriptParse LoadInputScript(const std::string& file) {
  ScriptParse out;
  // Only a regular file: a device (/dev/urandom) would never end, a directory reads as nothing.
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    out.error = file + ": cannot read the script file: it does not exist";
    return out;
  }
  if (!std::filesystem::is_regular_file(status)) {
    out.error = file + ": cannot read the script file: not a regular file";
    return out;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxScriptBytes) {
    out.error = file + ": the script file is too large (" + std::to_string(size) + " bytes; at most " +
                std::to_string(kMaxScriptBytes) + ")";
    return out;
  }
  auto text = platform::ReadFile(file);
  if (!text) {
    out.error = file + ": cannot read the script file";
    return out;
  }
  return ParseInputScript(*text, file);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, std::string file, ScriptTargets* targets)
    : events_(std::move(events)), file_(std::move(file)), targets_(targets) {}

void ScriptPlayer::Update(double now) {
  if (releaseAt_) Input::InjectDesignUp(*std::exchange(releaseAt_, std::nullopt));
  while (error_.empty() && !releaseAt_ && next_ < events_.size() && events_[next_].t <= now + 1e-9)
    Fire(events_[next_++]);
}

void ScriptPlayer::Failed(const ScriptEvent& e, const std::string& why) {
  error_ = file_ + ":" + std::to_string(e.line) + ": " + why;
  next_ = events_.size();
  App::Fail(1, error_);
}

void ScriptPlayer::Fire(const ScriptEvent& e) {
  std::string why;
  switch (e.kind) {
    case ScriptEvent::Kind::Down: Input::InjectDesignDown(e.point); break;
    case ScriptEvent::Kind::Move: Input::InjectDesignMove(e.point); break;
    case ScriptEvent::Kind::Up: Input::InjectDesignUp(e.point); break;
    case ScriptEvent::Kind::Key:
      if (!e.path.empty()) {
        ScriptExpect focus{ScriptExpect::Kind::Focus, e.path, {}};
        if (!targets_) return Failed(e, "no object tree to check the focus on");
        if (!targets_->Check(focus, why)) return Failed(e, why);
      }
      Input::InjectKeyPress(KeyFromName(e.text));
      break;
    case ScriptEvent::Kind::Tap: {
      Vec2 centre;
      if (!targets_) return Failed(e, "no object tree to find \"" + e.path + "\" in");
      if (!targets_->Centre(e.path, centre, why)) return Failed(e, why);
      Input::InjectDesignDown(centre);
      releaseAt_ = centre;  // the finger lifts a frame later, as a quick tap does
      break;
    }
    case ScriptEvent::Kind::Expect:
      if (!targets_) return Failed(e, "no object tree to check");
      if (!targets_->Check(e.expect, why)) return Failed(e, why);
      break;
    case ScriptEvent::Kind::Pause: App::SetPaused(true); break;
    case ScriptEvent::Kind::Resume: App::SetPaused(false); break;
    case ScriptEvent::Kind::Screenshot: Renderer::RequestScreenshot(e.text); break;
    case ScriptEvent::Kind::Quit: App::Quit(); break;
  }
}

}  // namespace engine
