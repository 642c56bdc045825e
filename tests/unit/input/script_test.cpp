/*
 * Tests the input script: JSON objects, one to a line, giving a time and an event to inject. The
 * parser is checked on good and bad text, then the loader on paths that are not regular files, and
 * last the whole route from options through InstallInput to events firing as harness time passes.
 * A bad script yields no events and an error naming file, line and reason; at install time it ends
 * the run with exit status 2. Tests that install a script shut down the fixture's input first.
 */
#include <cstdio>
#include <fstream>

#include "engine/app.h"
#include "engine/input/input_script.h"
#include "fixture.h"

using namespace engine;

TEST(InputScript, ParsesEventsInFileOrder) {
  ScriptParse p = ParseInputScript(
      "{ \"down\" : [540, 1500], \"t\": 1.5 }\n\n{\"t\":1.7,\"up\":[600.5,1200]}\n{\"t\":2,\"key\":\"Escape\"}\n"
      "{\"t\":2,\"pause\":true}\n{\"t\":6,\"quit\":true}",
      "a.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.events.size(), 5u);
  EXPECT_EQ(p.events[0].kind, ScriptEvent::Kind::Down);
  EXPECT_EQ(p.events[0].point, (Vec2{540, 1500}));
  EXPECT_EQ(p.events[1].kind, ScriptEvent::Kind::Up);
  EXPECT_EQ(p.events[1].point, (Vec2{600.5f, 1200}));
  EXPECT_EQ(p.events[1].t, 1.7);
  // The blank second line is skipped but still counted, so reported line numbers match what an
  // editor shows.
  EXPECT_EQ(p.events[1].line, 3);
  EXPECT_EQ(p.events[2].text, "Escape");
  EXPECT_EQ(p.events[3].kind, ScriptEvent::Kind::Pause);
  EXPECT_EQ(p.events[4].kind, ScriptEvent::Kind::Quit);
}

TEST(InputScript, MalformedLinesNameFileLineAndReason) {
  struct Case {
    std::string line;
    const char* reason;
  };
  // The \xC3 case is a UTF-8 lead byte with no continuation byte after it. The NUL case passes its
  // length explicitly, since building a string from a plain literal would stop at the NUL and
  // leave a valid line.
  for (const Case& c : {Case{"{\"t\":1,\"down\":[1]}", "array of two numbers"},
                        Case{"{\"down\":[1,2]}", "missing \"t\""},
                        Case{"{\"t\":1}", "no event"},
                        Case{"{}", "empty object"},
                        Case{"{\"t\":1,\"key\":\"Banana\"}", "unknown key \"Banana\""},
                        Case{"{\"t\":1,\"jump\":true}", "unknown key \"jump\""},
                        Case{"{\"t\":\"1\",\"quit\":true}", "\"t\" must be a number"},
                        Case{"{\"t\":1,\"quit\":true", "not JSON"},
                        Case{"{\"t\":1,\"quit\":true}{\"t\":2,\"quit\":true}", "text after the closing '}'"},
                        Case{"{'t':1,\"quit\":true}", "not JSON"},
                        Case{"{\"t\":1,/* c */\"quit\":true}", "not JSON"},
                        Case{"{\"t\":1,\"screenshot\":\"caf\xC3\"}", "not JSON"},
                        Case{std::string("{\"t\":1,\"quit\":true}\0", 21), "NUL"},
                        Case{"[1,2]", "expected '{'"},
                        Case{"t=1 quit", "not JSON"},
                        // The line before says 0: events may not go back in time.
                        Case{"{\"t\":-1,\"quit\":true}", "0 or more seconds"}}) {
    ScriptParse p = ParseInputScript(std::string("{\"t\":0,\"quit\":true}\n") + c.line + "\n", "play.jsonl");
    EXPECT_FALSE(p.ok()) << c.line;
    EXPECT_TRUE(p.events.empty());
    EXPECT_NE(p.error.find("play.jsonl:2: "), std::string::npos) << p.error;
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
  }
  ScriptParse back = ParseInputScript("{\"t\":2,\"down\":[1,2]}\n{\"t\":1.5,\"up\":[1,2]}\n", "play.jsonl");
  EXPECT_EQ(back.error, "play.jsonl:2: \"t\" goes back in time (1.5 after 2 on line 1)");
}

// Only a regular file is read: a device would never end (/dev/urandom), a directory reads as nothing.
TEST(InputScript, ScriptThatIsNotARegularFileIsRefused) {
  for (const char* path : {"/dev/urandom", "/etc", "/nonexistent/script.jsonl"}) {
    ScriptParse p = LoadInputScript(path);
    EXPECT_FALSE(p.ok()) << path;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the text after it may vary.
    EXPECT_EQ(p.error.rfind(std::string(path) + ": cannot read the script file", 0), 0u) << p.error;
  }
}

TEST_F(InputWorld, BadScriptStopsTheRunWithStatusTwo) {
  ShutdownInput();
  std::string file = testing::TempDir() + "bad_script.jsonl";
  std::ofstream(file) << "{\"t\":0.5,\"down\":[1,2]}\n{\"t\":oops}\n";
  Options o;
  o.script = file;
  LogCapture log;
  InstallInput(o);
  EXPECT_TRUE(App::quitRequested());
  EXPECT_EQ(App::exitStatus(), 2);
  EXPECT_TRUE(log.Contains(file + ":2: not JSON"));
  ShutdownInput();
  // Clears the quit request and status from the first half; otherwise the check for the missing
  // file would pass on the old 2.
  App::ResetState();
  o.script = file + ".missing";
  InstallInput(o);
  EXPECT_EQ(App::exitStatus(), 2);
  ShutdownInput();
  // The quit state belongs to App, not to this test, so it is reset before the next one runs.
  App::ResetState();
  std::remove(file.c_str());
}

TEST_F(InputWorld, ScriptEventsFireWhenDue) {
  ShutdownInput();
  std::string file = testing::TempDir() + "good_script.jsonl";
  std::ofstream(file) << "{\"t\":0.05,\"key\":\"Escape\"}\n{\"t\":0.1,\"quit\":true}\n";
  Options o;
  o.script = file;
  InstallInput(o);
  int downs = 0;
  Input::AddKeyListener([&](const KeyEvent& e) { downs += e.down && e.key == KeyCode::Escape; });
  // Two steps reach 0.04 s, short of 0.05. The third reaches 0.06 and fires the key, while the
  // quit at 0.1 has to wait. Four more reach 0.14, past it.
  h.Step(0.02f, 2);
  EXPECT_EQ(downs, 0);
  h.Step(0.02f, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(App::quitRequested());
  h.Step(0.02f, 4);
  EXPECT_TRUE(App::quitRequested());
  ShutdownInput();
  std::remove(file.c_str());
}
