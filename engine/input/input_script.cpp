#include "engine/input/input_script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A small reader for one flat JSON object of numbers, strings, booleans and number arrays.
class LineReader {
 public:
  explicit LineReader(const std::string& s) : s_(s) {}

  bool Parse(ScriptEvent& e, std::string& error) {
    Skip();
    if (!Eat('{')) return Fail(error, "expected '{' at the start of the line");
    bool haveT = false, haveAction = false;
    Skip();
    if (Peek() == '}') return Fail(error, "empty object");
    for (;;) {
      std::string key;
      Skip();
      if (!String(key)) return Fail(error, "expected a quoted key");
      Skip();
      if (!Eat(':')) return Fail(error, "expected ':' after \"" + key + "\"");
      Skip();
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
        std::string v;
        if (!String(v)) return Fail(error, "\"" + key + "\" must be a string");
        if (key == "key") {
          if (KeyFromName(v) == KeyCode::None) return Fail(error, "unknown key \"" + v + "\"");
          e.kind = ScriptEvent::Kind::Key;
        } else {
          if (v.empty()) return Fail(error, "\"screenshot\" needs a file name");
          e.kind = ScriptEvent::Kind::Screenshot;
        }
        e.text = v;
        haveAction = true;
      } else if (key == "pause" || key == "resume" || key == "quit") {
        if (haveAction) return Fail(error, "more than one event on a line");
        bool v;
        if (!Bool(v)) return Fail(error, "\"" + key + "\" must be true or false");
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
      Skip();
      if (Eat(',')) continue;
      if (Eat('}')) break;
      return Fail(error, "expected ',' or '}'");
    }
    Skip();
    if (i_ != s_.size()) return Fail(error, "text after the closing '}'");
    if (!haveT) return Fail(error, "missing \"t\"");
    if (!haveAction) return Fail(error, "no event (down, move, up, key, pause, resume, screenshot or quit)");
    return true;
  }

 private:
  bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
  }
  char Peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void Skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  bool String(std::string& out) {
    if (!Eat('"')) return false;
    out.clear();
    while (i_ < s_.size()) {
      char c = s_[i_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (i_ >= s_.size()) return false;
        char n = s_[i_++];
        switch (n) {
          case '"': case '\\': case '/': out += n; break;
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          default: return false;  // other escapes have no use in a script
        }
      } else {
        out += c;
      }
    }
    return false;
  }
  bool Number(double& v) {
    size_t start = i_;
    if (Peek() == '-' || Peek() == '+') ++i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' || s_[i_] == 'e' ||
                              s_[i_] == 'E' || ((s_[i_] == '-' || s_[i_] == '+') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E'))))
      ++i_;
    if (i_ == start) return false;
    std::string text = s_.substr(start, i_ - start);
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
  }
  bool Bool(bool& v) {
    if (s_.compare(i_, 4, "true") == 0) { i_ += 4; v = true; return true; }
    if (s_.compare(i_, 5, "false") == 0) { i_ += 5; v = false; return true; }
    return false;
  }
  bool Point(Vec2& p) {
    double x, y;
    if (!Eat('[')) return false;
    Skip();
    if (!Number(x)) return false;
    Skip();
    if (!Eat(',')) return false;
    Skip();
    if (!Number(y)) return false;
    Skip();
    if (!Eat(']')) return false;
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  const std::string& s_;
  size_t i_ = 0;
};

}  // namespace

ScriptParse ParseInputScript(const std::string& text, const std::string& file) {
  ScriptParse out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ScriptEvent e;
    e.line = number;
    std::string why;
    if (!LineReader(line).Parse(e, why)) {
      out.events.clear();
      out.error = file + ":" + std::to_string(number) + ": " + why;
      return out;
    }
    out.events.push_back(e);
  }
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
  return out;
}

ScriptParse LoadInputScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ScriptParse out;
    out.error = file + ": cannot read the script file";
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), file);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

void ScriptPlayer::Update(double now) {
  while (next_ < events_.size() && events_[next_].t <= now + 1e-9) Fire(events_[next_++]);
}

void ScriptPlayer::Fire(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Down: Input::InjectDesignDown(e.point); break;
    case ScriptEvent::Kind::Move: Input::InjectDesignMove(e.point); break;
    case ScriptEvent::Kind::Up: Input::InjectDesignUp(e.point); break;
    case ScriptEvent::Kind::Key: Input::InjectKeyPress(KeyFromName(e.text)); break;
    case ScriptEvent::Kind::Pause: App::SetPaused(true); break;
    case ScriptEvent::Kind::Resume: App::SetPaused(false); break;
    case ScriptEvent::Kind::Screenshot: Renderer::RequestScreenshot(e.text); break;
    case ScriptEvent::Kind::Quit: App::Quit(); break;
  }
}

}  // namespace engine
