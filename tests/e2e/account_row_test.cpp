// The settings tab's Account row against the real aerodrome-services in the default configuration
// (no native.json): the account dialog opens over the home screen, a guest login is accepted, the row
// then names the guest and offers the user centre.
#include <gtest/gtest.h>

#include "engine/prefs_store.h"
#include "game/core/utils.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

TEST(AccountRow, AGuestLoginInTheDefaultConfigurationIsAcceptedAndOffersTheUserCentre) {
  TempDir t("account-row");
  std::filesystem::create_directories(t / "data");
  {
    // A player past the tutorial, so that the career button answers.
    ASSERT_TRUE(engine::PlayerPrefs::Open((t / "data/prefs.db").string()));
    game::Utils::ResetForTests();
    game::Utils::SetBuyedPlane(2);
    game::Utils::SetMergedPlane();
    game::Utils::SetRunnedPlane();
    game::Utils::SetReturnedPlane();
    engine::PlayerPrefs::Close();
  }
  ServicesProcess s(t / "root", t / "services.log");
  // Career button, Settings tab, Account button, "Play as guest"; then the settings tab again.
  e2e::WriteAll(t / "play.jsonl",
                "{\"t\":4,\"down\":[972,1650]}\n{\"t\":4.05,\"up\":[972,1650]}\n"
                "{\"t\":5,\"down\":[540,460]}\n{\"t\":5.05,\"up\":[540,460]}\n"
                "{\"t\":6,\"down\":[635,978]}\n{\"t\":6.05,\"up\":[635,978]}\n"
                "{\"t\":7,\"down\":[540,1126]}\n{\"t\":7.05,\"up\":[540,1126]}\n"
                "{\"t\":9,\"down\":[972,1650]}\n{\"t\":9.05,\"up\":[972,1650]}\n"
                "{\"t\":10,\"down\":[540,460]}\n{\"t\":10.05,\"up\":[540,460]}\n");
  int status = e2e::RunProgram({e2e::BinPath("aerodrome"), "--headless", "--size", "540x960", "--dt", "0.05",
                                "--lang", "en", "--seconds", "11", "--data-dir", (t / "data").string(), "--services",
                                s.base(), "--script", (t / "play.jsonl").string(), "--dump-tree",
                                (t / "tree.json").string()},
                               t / "game.log");
  std::string log = e2e::ReadAll(t / "game.log"), tree = e2e::ReadAll(t / "tree.json");
  ASSERT_EQ(status, 0) << log;
  EXPECT_NE(s.Log().find("[account] visitor login"), std::string::npos) << s.Log();
  EXPECT_EQ(log.find("缺少参数"), std::string::npos) << "the app id is there";
  EXPECT_NE(tree.find("\"text\":\"Logged in as Guest\""), std::string::npos) << log;
  size_t centre = tree.find("\"name\":\"UserCenterButton\"");
  ASSERT_NE(centre, std::string::npos);
  EXPECT_EQ(tree.compare(tree.find("\"activeInHierarchy\":", centre), 25, "\"activeInHierarchy\":true,"), 0);
}

}  // namespace
