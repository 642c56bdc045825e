// Scripted input: timed events, one JSON object a line, times in seconds of unscaled time from the
// start, pointer coordinates in the 1080 × 1920 design space from the top left:
//   {"t":1.5,"down":[540,1500]}  {"t":1.6,"move":[600,1200]}  {"t":1.7,"up":[600,1200]}
//   {"t":2,"key":"Escape"}  {"t":3,"pause":true}  {"t":4,"resume":true}
//   {"t":5,"screenshot":"a.png"}  {"t":6,"quit":true}
// The design space is the canvas's: 1080 wide on screens taller than 1080 × 1920 (1080 × 2400 at
// 1080x2400) and 1920 high on wider ones (1440 × 1920 at 1536x2048).
// Blank lines are skipped. Events fire in file order at the first frame whose unscaled time has
// reached them; a line whose time is earlier than the line before is refused. The file must be a
// regular file of UTF-8 JSON lines; a refusal names the file, the line and the reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Pause, Resume, Screenshot, Quit } kind = Kind::Quit;
  double t = 0;
  Vec2 point;        // design space
  std::string text;  // key name or screenshot file
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptEvent> events;
  std::string error;  // "FILE:LINE: reason" when the script cannot be used
  bool ok() const { return error.empty(); }
};

// Parses a script's text; `file` names it in error messages.
ScriptParse ParseInputScript(const std::string& text, const std::string& file);
// Reads and parses a script file (a missing, unreadable or not regular file is an error).
ScriptParse LoadInputScript(const std::string& file);

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events);
  // Fires every event due at unscaled time `now`.
  void Update(double now);
  bool done() const { return next_ >= events_.size(); }

 private:
  void Fire(const ScriptEvent& e);
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
