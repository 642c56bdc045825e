/*
 * Checks the typed half of showing a dialog: the values given to Overlay reach it after its plain
 * show call, and a list that does not fit throws UIStackError and logs the same text as an error.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "tests/unit/dialog/dialog_fixture.h"

namespace dialog_test {
namespace {

TEST_F(DialogTest, TypedShowArgumentsArriveAfterOnUIShowInOrder) {
  menu->Overlay({"Test/Back", "Test/Score"}, {42, std::string("Ana")});
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Back.Spawned", "Back.Show/2", "ScoreDialog.Show",
                                                     "ScoreDialog.Args(42,Ana)"}));
}

TEST_F(DialogTest, MismatchedShowArgumentsFailLoudly) {
  struct Case {
    game::UIArgs args;
    const char* given;
  };
  // The {42.0f, "Ana"} case has the right count and fails on float against int alone, so numbers
  // are not converted; the last case starts correctly, so a surplus value is not dropped.
  const Case cases[] = {
      {{}, "()"},
      {{42}, "(int)"},
      {{42.0f, std::string("Ana")}, "(float, std::string)"},
      {{42, std::string("Ana"), 1}, "(int, std::string, int)"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    try {
      menu->Overlay({"Test/Score"}, c.args);
      ADD_FAILURE() << "no error for " << c.given;
    } catch (const game::UIStackError& e) {
      std::string expected = std::string("OnUIShowArgs expects (int, std::string) but the show call passed ") + c.given;
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("ScoreDialog"), std::string::npos) << e.what();
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, expected));
    }
    menu->Back(true);
  }
}

}  // namespace
}  // namespace dialog_test
