// The account dialog and the account-service login against a small service on a loopback port: the
// rules checked in order with nothing sent, the dialog answering null when the player backs out,
// replies with and without "data", replies that are not JSON, and no request without credentials.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/prefs_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/encrypted_prefs.h"
#include "game/core/service_urls.h"
#include "game/client/zephra_login.h"
#include "game/client/zephra_ui.h"
#include "game/core/jobject.h"
#include "game/core/utils.h"
#include "game/widgets/common_tip.h"
#include "tests/unit/dialog/dialog_fixture.h"
#include "tests/support/loopback_server.h"

namespace dialog_test {
namespace {

using game::ZephraLogin;
using testing_support::PumpUntil;

class AccountTest : public DialogTest {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::OpenInMemory();
    game::Utils::ResetForTests();
    ZephraLogin::ResetForTests();
    DialogTest::SetUp();
    engine::Tweens::Install();
    for (const char* path : {ZephraLogin::kVisitorPath, ZephraLogin::kLoginPath, ZephraLogin::kRegisterPath}) {
      server.server().Post(path, [this](const httplib::Request& req, httplib::Response& res) {
        ++requests;
        lastPwd = req.get_param_value("pwd");
        lastPath = req.path;
        res.set_content(reply, "application/json");
      });
    }
    server.server().set_keep_alive_max_count(1);
    server.Start();
    game::ServiceUrls::SetBase(server.Url(""));
  }
  void TearDown() override {
    engine::World::Get().Reset();
    server.Stop();
    game::ServiceUrls::SetBase("");
    ZephraLogin::ResetForTests();
    engine::PlayerPrefs::Close();
  }
  std::string Tip() { return game::CommonTip::Ins && game::CommonTip::Ins->Content ? game::CommonTip::Ins->Content->text : ""; }
  game::ZephraUI* Open(game::ZephraLogin::Callback cb) {
    game::ZephraUI::Show("APP", std::move(cb));
    harness.Step(0.02f, 3);
    engine::GameObject* root = engine::GameObject::Find("Zephra");
    return root ? root->GetComponent<game::ZephraUI>() : nullptr;
  }

  testing_support::LoopbackServer server;
  std::atomic<int> requests{0};
  // The service names the account but never sends a password back.
  std::string reply = R"({"code":0,"msg":"ok","data":{"open_id":"id-7","token":"tok-7","username":"pilot_01"}})";
  std::string lastPwd, lastPath;
  // Waits for the answer of a login call.
  game::JObjectPtr Await(const std::function<void(ZephraLogin::Callback)>& call) {
    game::JObjectPtr result;
    bool done = false;
    call([&](game::JObjectPtr r) {
      result = r;
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done; }, [&] { harness.Step(0.02f); }));
    return result;
  }
};

TEST_F(AccountTest, RegistrationChecksTheRulesInOrderAndSendsNothingUntilTheyHold) {
  game::JObjectPtr answer;
  int answers = 0;
  game::ZephraUI* ui = Open([&](game::JObjectPtr r) {
    answer = r;
    ++answers;
  });
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->loginPage->activeSelf());
  EXPECT_FALSE(ui->findPasswordButton->activeSelf()) << "the server configuration has not allowed it";
  EXPECT_EQ(ui->loginPassword->contentType, engine::InputField::ContentType::Password);
  ui->ShowRegister();
  struct Row {
    const char *name, *pwd, *repeat, *tip;
  } rows[] = {
      {"", "", "", "Zephra_EnterUsername"},
      {"pilot_01", "", "", "Zephra_EnterPassword"},
      {"pilot_01", "Secret@1", "", "Zephra_EnterPasswordAgain"},
      {"pilot", "Secret@1", "Secret@1", "Zephra_BadUsername"},         // five characters
      {"pilot-01", "Secret@1", "Secret@1", "Zephra_BadUsername"},      // a hyphen
      {"pilot_01", "Sec ret1", "Sec ret1", "Zephra_BadPassword"},      // a blank
      {"pilot_01", "abc", "abc", "Zephra_BadPassword"},                 // too short
      {"pilot_01", "Secret@1", "Secret@2", "Zephra_PasswordsDiffer"},
  };
  for (const Row& r : rows) {
    ui->registerUsername->SetText(r.name);
    ui->registerPassword->SetText(r.pwd);
    ui->registerRepeat->SetText(r.repeat);
    ui->DoRegister();
    EXPECT_EQ(Tip(), r.tip) << r.name << " / " << r.pwd << " / " << r.repeat;
    EXPECT_FALSE(ui->waitingForAnswer());
  }
  harness.Step(0.02f, 5);
  EXPECT_EQ(requests.load(), 0);
  // The fields take 16 characters; the rule refuses a 17th where text arrives some other way.
  EXPECT_FALSE(ZephraLogin::ValidPassword("abcdefghijklmnopq"));
  EXPECT_TRUE(ZephraLogin::ValidPassword("abcdefghijklmnop"));

  // Seven characters of letters, digits and "_", and an "@" in the password, pass.
  ui->registerUsername->SetText("pilot_7");
  ui->registerPassword->SetText("abc@12");
  ui->registerRepeat->SetText("abc@12");
  ui->DoRegister();
  ASSERT_TRUE(PumpUntil([&] { return answers == 1; }, [&] { harness.Step(0.02f); }));
  EXPECT_EQ(lastPwd, "abc@12");
  EXPECT_EQ((*answer)["openid"]->OptString(), "id-7");
  EXPECT_EQ((*answer)["type"]->OptString(), "vintra");
  EXPECT_EQ(ZephraLogin::Username(), "pilot_7") << "what the player sent is stored";
  EXPECT_EQ(ZephraLogin::Password(), "abc@12");
  harness.Step(0.02f, 30);
  engine::GameObject* still = engine::GameObject::Find("Zephra");
  EXPECT_TRUE(!still || !still->activeInHierarchy()) << "the dialog closes after a login";
}

TEST_F(AccountTest, BackingOutAnswersNullOnce) {
  int answers = 0;
  // Starts as a real object, so a null at the end can only have come from the callback.
  game::JObjectPtr answer = std::make_shared<game::JObject>();
  Open([&](game::JObjectPtr r) {
    answer = r;
    ++answers;
  });
  menu->Back(true);
  // The frames after the back step would also catch a second answer given while the dialog closes.
  harness.Step(0.02f, 30);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer, nullptr);
}

TEST_F(AccountTest, RepliesWithoutDataOrNotJsonAndNoRequestWithoutCredentials) {
  // Nothing stored: the automatic login answers at once, without a request.
  bool called = false;
  ZephraLogin::AutoLogin([&](game::JObjectPtr r) {
    called = true;
    EXPECT_EQ(r, nullptr);
  });
  EXPECT_TRUE(called);
  harness.Step(0.02f, 3);
  EXPECT_EQ(requests.load(), 0);

  game::EncryptedPrefs::SetString(ZephraLogin::ZEPHRA_USERNAME, "stored_1");
  game::EncryptedPrefs::SetString(ZephraLogin::ZEPHRA_PASSWORD, "StoredPw1");
  struct Row {
    std::string body;
    bool result;
    std::string tip;
  } rows[] = {
      {R"({"code":0,"msg":"ok"})", true, ""},
      {"<html>502</html>", false, "Zephra_LoginFailed"},
      // The service's own words stay in the log; the player reads a tip in the game's language.
      {R"({"code":1005,"msg":"wrong name or password"})", false, "Zephra_WrongLogin"},
      {R"({"code":1006,"msg":"尝试次数过多，请30秒后再试"})", false, "Zephra_TooManyTries"},
      {R"({"code":1001,"msg":"缺少参数：appid"})", false, "Zephra_LoginFailed"},
      {R"({"code":7})", false, "Zephra_LoginFailed"},
  };
  for (const Row& r : rows) {
    reply = r.body;
    if (game::CommonTip::Ins && game::CommonTip::Ins->Content) game::CommonTip::Ins->Content->text.clear();
    game::JObjectPtr result;
    bool done = false;
    ZephraLogin::AutoLogin([&](game::JObjectPtr x) {
      result = x;
      done = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }, [&] { harness.Step(0.02f); })) << r.body;
    EXPECT_EQ(result != nullptr, r.result) << r.body;
    EXPECT_EQ(Tip(), r.tip) << r.body;
    if (result) {
      EXPECT_EQ((*result)["openid"]->OptString("x"), "");
      EXPECT_EQ((*result)["token"]->OptString("x"), "");
    }
    EXPECT_EQ(ZephraLogin::Username(), "stored_1") << "credentials kept";
    EXPECT_EQ(ZephraLogin::Password(), "StoredPw1");
  }
}

// The next start logs in the way the last login went: as this device's guest after a guest login,
// with the stored name and password after a named one.
TEST_F(AccountTest, TheNextStartLogsInAsTheLastLoginDid) {
  ASSERT_TRUE(Await([](ZephraLogin::Callback cb) { ZephraLogin::QuickLogin(std::move(cb)); }));
  ZephraLogin::ResetForTests();
  EXPECT_TRUE(Await([](ZephraLogin::Callback cb) { ZephraLogin::AutoLogin(std::move(cb), true); }));
  EXPECT_EQ(lastPath, ZephraLogin::kVisitorPath);

  ASSERT_TRUE(Await([](ZephraLogin::Callback cb) { ZephraLogin::Login("pilot_01", "Secret@1", std::move(cb)); }));
  ZephraLogin::ResetForTests();
  EXPECT_TRUE(Await([](ZephraLogin::Callback cb) { ZephraLogin::AutoLogin(std::move(cb), true); }));
  EXPECT_EQ(lastPath, ZephraLogin::kLoginPath);
  EXPECT_EQ(lastPwd, "Secret@1");
}

}  // namespace
}  // namespace dialog_test
