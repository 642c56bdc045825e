/*
 * Checks input scripts, files with one JSON event a line, from parsing to playback. Parsing either
 * yields timed events in order or one error naming file and line. InstallInput then plays a script
 * as steps advance the clock, and problems show up as a quit request and an exit status in App: 2
 * for a script that cannot be used, 1 for a line that fails while playing. That state is shared by
 * the whole process, so tests that install several scripts shut the input down and reset App
 * between them.
 */
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/app.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/text.h"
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
  // An exact comparison with a double literal: the time must keep double precision, as 1.7 rounded
  // to float would differ.
  EXPECT_EQ(p.events[1].t, 1.7);
  EXPECT_EQ(p.events[1].line, 3);
  EXPECT_EQ(p.events[2].text, "Escape");
  EXPECT_EQ(p.events[3].kind, ScriptEvent::Kind::Pause);
  EXPECT_EQ(p.events[4].kind, ScriptEvent::Kind::Quit);

  ScriptParse named = ParseInputScript(
      "{\"t\":1,\"tap\":\"Canvas/Home/Shop\"}\n{\"focus\":\"Buy\",\"t\":1,\"key\":\"OK\"}\n"
      "{\"t\":2,\"expect\":{\"inactive\":\"Dialog\"}}\n{\"t\":2,\"expect\":{\"has\":\"30\",\"text\":\"Score\"}}\n",
      "a.jsonl");
  ASSERT_TRUE(named.ok()) << named.error;
  ASSERT_EQ(named.events.size(), 4u);
  EXPECT_EQ(named.events[0].kind, ScriptEvent::Kind::Tap);
  EXPECT_EQ(named.events[0].path, "Canvas/Home/Shop");
  EXPECT_EQ(named.events[1].kind, ScriptEvent::Kind::Key);
  // For a key event the path holds the object that must have the focus, while the key name goes
  // into text.
  EXPECT_EQ(named.events[1].path, "Buy");
  EXPECT_EQ(named.events[2].expect.kind, ScriptExpect::Kind::Inactive);
  EXPECT_EQ(named.events[3].expect.kind, ScriptExpect::Kind::TextHas);
  EXPECT_EQ(named.events[3].expect.path, "Score");
  EXPECT_EQ(named.events[3].expect.text, "30");
}

TEST(InputScript, MalformedLinesNameFileLineAndReason) {
  struct Case {
    // A std::string rather than a C string, because one case holds NUL bytes. Its length of 21
    // covers 19 visible characters, the written NUL and the literal's own terminator.
    std::string line;
    const char* reason;
  };
  // Each reason is a fragment of the expected message, so the rest of the wording may change
  // without breaking the case.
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
                        Case{"{\"t\":1,\"tap\":\"\"}", "\"tap\" must name an object"},
                        Case{"{\"t\":1,\"tap\":\"A\",\"down\":[1,2]}", "more than one event"},
                        Case{"{\"t\":1,\"focus\":\"A\",\"quit\":true}", "\"focus\" goes with a \"key\""},
                        Case{"{\"t\":1,\"expect\":\"A\"}", "\"expect\" must be an object"},
                        Case{"{\"t\":1,\"expect\":{}}", "needs active, inactive, absent, focus, text or overlay"},
                        Case{"{\"t\":1,\"expect\":{\"shown\":\"A\"}}", "unknown expectation \"shown\""},
                        Case{"{\"t\":1,\"expect\":{\"text\":\"A\"}}", "needs \"is\" or \"has\""},
                        Case{"{\"t\":1,\"expect\":{\"active\":\"A\",\"is\":\"x\"}}", "go with \"text\""},
                        Case{"{\"t\":1,\"expect\":{\"active\":\"A\",\"focus\":\"B\"}}", "one expectation"},
                        // The line before says 0: events may not go back in time.
                        Case{"{\"t\":-1,\"quit\":true}", "0 or more seconds"}}) {
    ScriptParse p = ParseInputScript(std::string("{\"t\":0,\"quit\":true}\n") + c.line + "\n", "play.jsonl");
    EXPECT_FALSE(p.ok()) << c.line;
    EXPECT_TRUE(p.events.empty());
    EXPECT_NE(p.error.find("play.jsonl:2: "), std::string::npos) << p.error;
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
  }
  // Each line is valid alone; only their order is wrong. The message has to give both times and
  // the line of the earlier event.
  ScriptParse back = ParseInputScript("{\"t\":2,\"down\":[1,2]}\n{\"t\":1.5,\"up\":[1,2]}\n", "play.jsonl");
  EXPECT_EQ(back.error, "play.jsonl:2: \"t\" goes back in time (1.5 after 2 on line 1)");
}

// Only a regular file is read: a device would never end (/dev/urandom), a directory reads as nothing.
TEST(InputScript, ScriptThatIsNotARegularFileIsRefused) {
  for (const char* path : {"/dev/urandom", "/etc", "/nonexistent/script.jsonl"}) {
    ScriptParse p = LoadInputScript(path);
    EXPECT_FALSE(p.ok()) << path;
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the path, without a line number.
    EXPECT_EQ(p.error.rfind(std::string(path) + ": cannot read the script file", 0), 0u) << p.error;
  }
}

TEST_F(InputWorld, BadScriptStopsTheRunWithStatusTwo) {
  ShutdownInput();
  std::string file = testing::TempDir() + "bad_script.jsonl";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before InstallInput reads it.
  std::ofstream(file) << "{\"t\":0.5,\"down\":[1,2]}\n{\"t\":oops}\n";
  Options o;
  o.script = file;
  LogCapture log;
  InstallInput(o);
  // No step has run yet: a script that fails to load asks for the quit during InstallInput itself.
  EXPECT_TRUE(App::quitRequested());
  EXPECT_EQ(App::exitStatus(), 2);
  EXPECT_TRUE(log.Contains(file + ":2: not JSON"));
  ShutdownInput();
  // Without this reset the status 2 of the first script would still stand and the check for the
  // missing file could not fail.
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
  // The comparison adds 1 for a press of Escape and 0 for its release or for other keys.
  Input::AddKeyListener([&](const KeyEvent& e) { downs += e.down && e.key == KeyCode::Escape; });
  // Two steps reach 0.04 s, short of the key at 0.05. The third reaches 0.06 and fires it, and
  // four more reach 0.14, past the quit at 0.1.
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

// The start-up reads and checks the script before anything is set up; the input then plays those
// events and does not read the file again.
TEST_F(InputWorld, AScriptTheStartUpReadIsNotReadAgain) {
  ShutdownInput();
  std::string file = testing::TempDir() + "loaded_script.jsonl";
  std::ofstream(file) << "{\"t\":0.03,\"quit\":true}\n";
  ScriptParse parsed = LoadInputScript(file);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  std::ofstream(file) << "{\"t\":oops}\n";  // a second read would refuse the run
  Options o;
  o.script = file;
  // The parsed events must be handed over before InstallInput, together with the same path that
  // the options name.
  UseLoadedScript(file, std::move(parsed));
  InstallInput(o);
  EXPECT_FALSE(App::quitRequested());
  h.Step(0.02f, 3);
  EXPECT_TRUE(App::quitRequested());
  // A quit asked for by the script is a normal end. Had the file been read again, its malformed
  // line would have given status 2.
  EXPECT_EQ(App::exitStatus(), 0);
  ShutdownInput();
  App::ResetState();
  std::remove(file.c_str());
}

// The lines that name objects, played on a small tree: a dialog with a button and a label.
class NamedScript : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    FocusNavigator::Reset();
    // Play installs the input with its own script, so whatever input is running has to go first.
    ShutdownInput();
    Canvas* canvas = MakeCanvas("Canvas");
    dialog = CreateUIObject("Dialog", canvas->transform());
    // This must stay the first child of the dialog: KeyWaitsForTheFocusItNames picks it by index
    // 0.
    Image* ok = MakeImage("Ok", dialog->transform(), {150, -300}, {200, 120});
    auto* button = ok->gameObject()->AddComponent<Button>();
    // The button keeps the connection itself, since a local one would end with SetUp and the
    // clicks would go uncounted.
    button->Keep(button->onClick.Connect([this] { ++clicks; }));
    Image* other = MakeImage("Ok", canvas->transform(), {-150, 300}, {200, 120});
    other->gameObject()->SetActive(false);  // the same name, inactive: not a second match
    score = CreateUIObject("Score", dialog->transform())->AddComponent<Text>();
    score->text = "Score: 30";
    GameObject::Create("Marker");  // no rectangle, no sprite: nowhere to tap
  }
  void TearDown() override {
    ShutdownInput();
    FocusNavigator::Reset();
    App::ResetState();
    InputWorld::TearDown();
  }
  // Plays `lines` to the end; the log of the run.
  std::string Play(const std::string& lines) {
    // Callers that play more than one script must call ShutdownInput and App::ResetState in
    // between, as nothing here undoes the install.
    std::ofstream(file) << lines;
    Options o;
    o.script = file;
    // Capturing starts before the install so that messages from loading the script are in the
    // returned text too.
    LogCapture log;
    InstallInput(o);
    // 30 steps of 0.02 s make 0.6 s, so a line timed later than that would not be played.
    h.Step(0.02f, 30);
    std::remove(file.c_str());
    std::string text;
    for (const LogLine& l : log.Lines()) text += l.text + "\n";
    return text;
  }
  // One file a test: ctest runs the tests side by side.
  const std::string file =
      testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
  GameObject* dialog = nullptr;
  Text* score = nullptr;
  int clicks = 0;
};

// An object may be named by its full path or by just the end of it, and a text check on a parent
// finds the label below it: "Dialog" shows the text of Score.
TEST_F(NamedScript, TapsAndChecksByName) {
  std::string log = Play(
      "{\"t\":0.05,\"expect\":{\"active\":\"Canvas/Dialog/Ok\"}}\n"
      "{\"t\":0.05,\"tap\":\"Dialog/Ok\"}\n"
      "{\"t\":0.1,\"expect\":{\"text\":\"Dialog\",\"is\":\"Score: 30\"}}\n"
      "{\"t\":0.1,\"expect\":{\"text\":\"Score\",\"has\":\"30\"}}\n"
      "{\"t\":0.1,\"expect\":{\"inactive\":\"Canvas/Ok\"}}\n"
      "{\"t\":0.1,\"expect\":{\"absent\":\"Shop\"}}\n"
      "{\"t\":0.2,\"quit\":true}\n");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(App::exitStatus(), 0) << log;
  EXPECT_TRUE(App::quitRequested());
}

// A moved, renamed or hidden control stops the run at its line, with status 1 and the reason.
TEST_F(NamedScript, MissingOrWrongObjectEndsTheRunAtItsLine) {
  struct Case {
    std::string line;
    const char* reason;
  };
  // "log/Ok" is the tail of "Dialog/Ok" as plain characters, yet it must not match: a path is
  // compared by whole names.
  for (const Case& c : {Case{"{\"t\":0.1,\"tap\":\"Dialog/Cancel\"}", "no object \"Dialog/Cancel\" in the tree"},
                        Case{"{\"t\":0.1,\"tap\":\"log/Ok\"}", "no object \"log/Ok\""},
                        Case{"{\"t\":0.1,\"tap\":\"Marker\"}", "\"Marker\" has no place on the screen"},
                        Case{"{\"t\":0.1,\"expect\":{\"inactive\":\"Ok\"}}", "\"Canvas/Dialog/Ok\" is active"},
                        // A misspelt name is not an inactive object; "absent" is the check for that.
                        Case{"{\"t\":0.1,\"expect\":{\"inactive\":\"Dialog/Okk\"}}", "no object \"Dialog/Okk\" in the tree"},
                        Case{"{\"t\":0.1,\"expect\":{\"absent\":\"Ok\"}}", "\"Canvas/Dialog/Ok\" is in the tree"},
                        Case{"{\"t\":0.1,\"expect\":{\"absent\":\"Canvas/Ok\"}}", "\"Canvas/Ok\" is in the tree (inactive)"},
                        Case{"{\"t\":0.1,\"expect\":{\"text\":\"Score\",\"is\":\"Score:30\"}}",
                             "\"Canvas/Dialog/Score\" shows \"Score: 30\", not \"Score:30\""},
                        Case{"{\"t\":0.1,\"expect\":{\"focus\":\"Ok\"}}", "the focus is on nothing"},
                        Case{"{\"t\":0.1,\"focus\":\"Ok\",\"key\":\"OK\"}", "the focus is on nothing"},
                        Case{"{\"t\":0.1,\"expect\":{\"overlay\":true}}", "nothing covers the game"}}) {
    std::string log = Play("{\"t\":0,\"expect\":{\"active\":\"Canvas\"}}\n" + c.line + "\n{\"t\":0.5,\"down\":[540,960]}\n");
    EXPECT_NE(log.find(file + ":2: " + c.reason), std::string::npos) << c.line << "\n" << log;
    EXPECT_EQ(App::exitStatus(), 1) << c.line;
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(clicks, 0);
    // All cases share one tree and one App, so the status 1 of this case must not carry over into
    // the next.
    ShutdownInput();
    App::ResetState();
  }
  // Hidden with its dialog, and the same name twice once the other one shows.
  dialog->SetActive(false);
  EXPECT_NE(Play("{\"t\":0.1,\"tap\":\"Ok\"}\n").find(file + ":1: \"Canvas/Dialog/Ok\" is not active"), std::string::npos);
  EXPECT_EQ(App::exitStatus(), 1);
  ShutdownInput();
  App::ResetState();
  dialog->SetActive(true);
  GameObject* canvas = dialog->transform()->parent()->gameObject();
  // Only direct children of the canvas are visited, so this finds the outer Ok and not the one in
  // the dialog. With two active matches the tap is refused instead of choosing one, and clicks
  // stays 0.
  for (Transform* t : canvas->transform()->children())
    if (t->gameObject()->name() == "Ok") t->gameObject()->SetActive(true);
  EXPECT_NE(Play("{\"t\":0.1,\"tap\":\"Ok\"}\n")
                .find(file + ":1: 2 active objects are named \"Ok\": \"Canvas/Dialog/Ok\", \"Canvas/Ok\""),
            std::string::npos);
  EXPECT_EQ(App::exitStatus(), 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(NamedScript, KeyWaitsForTheFocusItNames) {
  GameObject* ok = dialog->transform()->children()[0]->gameObject();
  FocusNavigator::SetRemoteMode(true);
  FocusNavigator::SetFocus(ok);
  // Focus on Ok also satisfies an expectation for Dialog, which contains it. The key then goes
  // through because the focus is on the object it names, and it clicks the button once.
  std::string log = Play("{\"t\":0.05,\"expect\":{\"focus\":\"Dialog\"}}\n{\"t\":0.05,\"focus\":\"Ok\",\"key\":\"OK\"}\n");
  EXPECT_EQ(App::exitStatus(), 0) << log;
  EXPECT_EQ(clicks, 1);
}
