#include <cstdio>
#include <fstream>

#include "engine/app.h"
#include "engine/input/input_script.h"
#include "fixture.h"

using namespace engine;

TEST(InputScript, ParsesEventsInTimeOrder) {
  ScriptParse p = ParseInputScript(
      "{\"t\":1.7,\"up\":[600,1200]}\n\n{ \"down\" : [540, 1500], \"t\": 1.5 }\n{\"t\":2,\"key\":\"Escape\"}\n"
      "{\"t\":3,\"pause\":true}\n{\"t\":6,\"quit\":true}\n",
      "a.jsonl");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.events.size(), 5u);
  EXPECT_EQ(p.events[0].kind, ScriptEvent::Kind::Down);
  EXPECT_EQ(p.events[0].point, (Vec2{540, 1500}));
  EXPECT_EQ(p.events[1].kind, ScriptEvent::Kind::Up);
  EXPECT_EQ(p.events[2].text, "Escape");
  EXPECT_EQ(p.events[3].kind, ScriptEvent::Kind::Pause);
}

TEST(InputScript, MalformedLinesNameFileLineAndReason) {
  struct Case {
    const char* line;
    const char* reason;
  };
  for (const Case& c : {Case{"{\"t\":1,\"down\":[1]}", "array of two numbers"},
                        Case{"{\"down\":[1,2]}", "missing \"t\""},
                        Case{"{\"t\":1}", "no event"},
                        Case{"{\"t\":1,\"key\":\"Banana\"}", "unknown key \"Banana\""},
                        Case{"{\"t\":1,\"jump\":true}", "unknown key \"jump\""},
                        Case{"{\"t\":1,\"quit\":true", "expected ',' or '}'"},
                        Case{"t=1 quit", "expected '{'"}}) {
    ScriptParse p = ParseInputScript(std::string("{\"t\":0,\"quit\":true}\n") + c.line + "\n", "play.jsonl");
    EXPECT_FALSE(p.ok()) << c.line;
    EXPECT_NE(p.error.find("play.jsonl:2: "), std::string::npos) << p.error;
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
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
  EXPECT_TRUE(log.Contains(file + ":2: \"t\" must be a number"));
  ShutdownInput();
  App::ResetState();
  o.script = file + ".missing";
  InstallInput(o);
  EXPECT_EQ(App::exitStatus(), 2);
  ShutdownInput();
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
