// Scripted input: timed events, one JSON object a line, times in seconds of unscaled time from the
// start, pointer coordinates in the 1080 × 1920 design space from the top left:
//   {"t":1.5,"down":[540,1500]}  {"t":1.6,"move":[600,1200]}  {"t":1.7,"up":[600,1200]}
//   {"t":2,"key":"Escape"}  {"t":3,"pause":true}  {"t":4,"resume":true}
//   {"t":5,"screenshot":"a.png"}  {"t":6,"quit":true}
// Lines that name objects of the live tree by their path as --dump-tree shows it ("Canvas/Home/Shop"),
// or by its last parts ("Home/Shop", "Shop") when only one active object ends so:
//   {"t":2,"tap":"Canvas/Home/ShopButton"}   a press at the object's centre, the release a frame later
//   {"t":2,"key":"Return","focus":"Buy"}      the key, once the focus is checked to be on that object
//   {"t":3,"expect":{"active":"ShopDialog"}}  also {"inactive":P} (P is in the tree, none of it active),
//                                             {"absent":P} (nothing in the tree is named P, not yet or
//                                             no more), {"focus":P}, {"text":P,"is":"Score: 30"}
//                                             and {"text":P,"has":"30"} (P's label or one inside it);
//                                             {"overlay":true} while a platform service covers the
//                                             game (an ad playing), false when nothing does
// A named object that is missing or inactive, or an expectation that does not hold, ends the run with
// status 1 and "FILE:LINE: reason".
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

// What an "expect" line checks.
struct ScriptExpect {
  enum class Kind { None, Active, Inactive, Absent, Focus, TextIs, TextHas, Overlay, NoOverlay } kind = Kind::None;
  std::string path;
  std::string text;  // the label's words for TextIs and TextHas
};

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Pause, Resume, Screenshot, Quit, Tap, Expect } kind = Kind::Quit;
  double t = 0;
  Vec2 point;        // design space
  std::string text;  // key name or screenshot file
  std::string path;  // the object a tap acts on, or the one a key expects the focus on
  ScriptExpect expect;
  int line = 0;
};

struct ScriptParse {
  std::vector<ScriptEvent> events;
  std::string error;  // "FILE:LINE: reason" when the script cannot be used
  bool ok() const { return error.empty(); }
};

// The live tree as a script sees it, answered by the layer that knows the objects and the focus.
class ScriptTargets {
 public:
  virtual ~ScriptTargets() = default;
  // The design-space centre of the one active object `path` names; false with the reason otherwise.
  virtual bool Centre(const std::string& path, Vec2& centre, std::string& why) = 0;
  // Whether the expectation holds; false with what was found instead.
  virtual bool Check(const ScriptExpect& expect, std::string& why) = 0;
};

// Parses a script's text; `file` names it in error messages.
ScriptParse ParseInputScript(const std::string& text, const std::string& file);
// Reads and parses a script file (a missing, unreadable or not regular file is an error).
ScriptParse LoadInputScript(const std::string& file);

class ScriptPlayer {
 public:
  // `file` names the script in the message of a line that fails; `targets` answers the lines that
  // name objects (without it they fail).
  explicit ScriptPlayer(std::vector<ScriptEvent> events, std::string file = "script",
                        ScriptTargets* targets = nullptr);
  // Fires every event due at unscaled time `now`.
  void Update(double now);
  bool done() const { return next_ >= events_.size() && !releaseAt_; }
  // The first failure ("FILE:LINE: reason"); empty while every line held.
  const std::string& error() const { return error_; }

 private:
  void Fire(const ScriptEvent& e);
  void Failed(const ScriptEvent& e, const std::string& why);
  std::vector<ScriptEvent> events_;
  std::string file_;
  ScriptTargets* targets_;
  size_t next_ = 0;
  std::optional<Vec2> releaseAt_;  // a tap's release, due at the next update
  std::string error_;
};

}  // namespace engine
