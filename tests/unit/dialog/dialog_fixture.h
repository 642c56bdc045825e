// A small world with a ModMenu root and test dialogs that write every call they get into one journal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"
#include "engine/test_harness.h"
#include "engine/ui/rect_transform.h"
#include "game/client/mod_menu.h"
#include "game/widgets/ui_behaviour.h"

namespace dialog_test {

// One list for the whole test program: the function is inline, so every source file that includes
// this header shares the same static. It outlives a single test, which is why SetUp clears it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes "<object>.<call>" for every pool and stack call.
class Recorder : public game::UIBehaviour {
 public:
  void OnUISpawned() override { Note("Spawned"); }
  void OnUIDespawn() override { Note("Despawn"); }
  // Notes only the number of arguments, not their values: an object named A shown with two gives
  // "A.Show/2".
  void OnUIShow(const game::UIArgs& args) override { Note("Show/" + std::to_string(args.size())); }
  void OnUIClose() override { Note("Close"); }
  void OnUIPause(bool cover) override { Note(cover ? "Pause(cover)" : "Pause"); }
  void OnUIResume(bool fromCover) override { Note(fromCover ? "Resume(cover)" : "Resume"); }

 private:
  void Note(const std::string& call) { Journal().push_back(gameObject()->name() + "." + call); }
};

// Takes an int and a text after OnUIShow.
class ScoreDialog : public game::UIDialog<ScoreDialog, int, std::string> {
 public:
  // The prefix is fixed text and not the object's name, which is "Score" in the template below.
  // Look for "ScoreDialog." in the journal.
  void OnUIShow(const game::UIArgs& args) override { Journal().push_back("ScoreDialog.Show"); }
  void OnUIShowArgs(int score, const std::string& who) {
    Journal().push_back("ScoreDialog.Args(" + std::to_string(score) + "," + who + ")");
  }
};

inline engine::GameObject* BuildRecorded(const std::string& name, engine::Transform* parent) {
  engine::GameObject* g = engine::CreateUIObject(name, parent);
  g->AddComponent<Recorder>();
  return g;
}

class DialogTest : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it, or menu stays null and the templates are missing.
  void SetUp() override {
    Journal().clear();
    for (const char* n : {"Back", "A", "B", "C", "Page"}) {
      std::string name = n;
      // The name is captured by value because the template is used long after this loop variable
      // is gone.
      engine::Resources::RegisterTemplate("Test/" + name,
                                          [name](engine::Transform* p) { return BuildRecorded(name, p); });
    }
    engine::Resources::RegisterTemplate("Test/Score", [](engine::Transform* p) {
      engine::GameObject* g = engine::CreateUIObject("Score", p);
      g->AddComponent<ScoreDialog>();
      return g;
    });
    menu = game::ModMenu::Create();
  }

  // Swapping empties the journal as it hands it over, so each call returns just what was written
  // since the one before.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }

  engine::TestHarness harness;
  game::ModMenu* menu = nullptr;
};

}  // namespace dialog_test
