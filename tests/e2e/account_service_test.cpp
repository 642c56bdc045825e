// The account service as the game and a browser meet it: registration, logins by name and as a
// visitor, the rules on names and passwords, the slowed-down guesser, the user centre and the
// password page. Passwords are kept only as salted hashes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "game/core/jobject.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

struct Reply {
  int code = -99;
  std::string msg;
  game::JObjectPtr data;
};

class AccountServiceTest : public ::testing::Test {
 protected:
  Reply Post(const std::string& path, const httplib::Params& form) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Post(path.c_str(), form);
    if (!r) return {};
    auto body = game::JObject::OptParse(r->body);
    return {(*body)["code"]->OptInt(-99), (*body)["msg"]->OptString(), (*body)["data"]->GetObject()};
  }
  Reply Named(const char* path, const std::string& name, const std::string& pwd) {
    return Post(path, {{"username", name}, {"pwd", pwd}, {"appid", "APP"}, {"device", "dev-1"}, {"version", "1000000"}});
  }
  Reply Register(const std::string& name, const std::string& pwd) {
    return Named("/ucenter/user/register_with_username", name, pwd);
  }
  Reply Login(const std::string& name, const std::string& pwd) {
    return Named("/ucenter/user/login_with_username", name, pwd);
  }
  std::string Get(const std::string& path) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Get(path.c_str());
    return r ? r->body : std::string();
  }

  TempDir root{"account"};
  ServicesProcess s{root.path(), root / "services.log"};
};

TEST_F(AccountServiceTest, RegistersLogsInAndShowsTheUserCentre) {
  Reply reg = Register("pilot_01", "Secret@1");
  ASSERT_EQ(reg.code, 0) << reg.msg;
  std::string openId = (*reg.data)["open_id"]->OptString();
  EXPECT_EQ(openId.size(), 32u);
  EXPECT_EQ((*reg.data)["username"]->OptString(), "pilot_01");
  EXPECT_EQ((*reg.data)["password"]->OptString("none"), "none") << "a password is never sent back";

  EXPECT_EQ(Register("PILOT_01", "Other123").code, 1004) << "names are unique without regard to case";
  Reply in = Login("pilot_01", "Secret@1");
  ASSERT_EQ(in.code, 0);
  EXPECT_EQ((*in.data)["open_id"]->OptString(), openId);
  EXPECT_EQ((*in.data)["password"]->OptString("none"), "none");
  std::string token = (*in.data)["token"]->OptString();
  EXPECT_EQ(token.size(), 64u);
  EXPECT_NE(token, (*reg.data)["token"]->OptString());
  EXPECT_EQ(Login("pilot_01", "Wrong@12").code, 1005);

  std::string data = R"({"appid":"APP","device":"dev-1","openid":")" + openId + R"(","token":")" + token +
                     R"(","username":"pilot_01","redirect":false})";
  std::string page = Get("/user/my.html?data=" + httplib::detail::encode_query_param(data));
  EXPECT_NE(page.find("<dd id=\"name\">pilot_01</dd>"), std::string::npos) << page;
  EXPECT_NE(page.find(openId), std::string::npos);
  httplib::Client c("127.0.0.1", s.port());
  ASSERT_TRUE(c.Post("/user/logout", httplib::Params{{"token", token}}));
  EXPECT_NE(Get("/user/my.html?data=" + httplib::detail::encode_query_param(data)).find("This login has ended"),
            std::string::npos);

  // Only salted hashes are kept: the password's text is nowhere in the database files.
  for (const char* f : {"accounts.db", "accounts.db-wal"}) {
    std::string bytes = e2e::ReadAll(root / "account" / f);
    EXPECT_EQ(bytes.find("Secret@1"), std::string::npos) << f;
  }
  // A reply or page with a token is not kept by caches nor named in a Referer; no page is framed.
  httplib::Client h("127.0.0.1", s.port());
  httplib::Params form{{"username", "pilot_01"}, {"pwd", "Secret@1"}, {"appid", "APP"}, {"device", "dev-1"},
                       {"version", "1"}};
  auto login = h.Post("/ucenter/user/login_with_username", form);
  auto centre = h.Get(("/user/my.html?data=" + httplib::detail::encode_query_param(data)).c_str());
  for (const httplib::Result* r : {&login, &centre}) {
    ASSERT_TRUE(*r);
    EXPECT_EQ((*r)->get_header_value("Cache-Control"), "no-store");
    EXPECT_EQ((*r)->get_header_value("Referrer-Policy"), "no-referrer");
    EXPECT_EQ((*r)->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ((*r)->get_header_value("X-Frame-Options"), "DENY");
  }

  // The stores and their journals are the owner's alone.
  for (const char* f : {"account/accounts.db", "account/accounts.db-wal", "game/game.db", "game/game.db-wal"}) {
    auto perms = std::filesystem::status(root / f).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << f;
  }
  EXPECT_EQ(s.Log().find("Secret@1"), std::string::npos);
  EXPECT_EQ(s.Log().find(token), std::string::npos);
}

TEST_F(AccountServiceTest, HoldsTheNameAndPasswordRules) {
  struct Row {
    const char* name;
    const char* pwd;
    int code;
  } rows[] = {
      {"abcde", "secret1", 1002},              // five characters
      {"abc-def", "secret1", 1002},            // a hyphen
      {"abc_de7", "secret1", 0},               // seven of letters, digits and "_"
      {"user_two", "abc@12", 0},               // "@" lies in the "=" to "_" range
      {"user_three", "abc 123", 1003},         // a blank
      {"user_four", "abcdefghijklmnopq", 1003},  // seventeen letters
      {"user_five", "a+b=c-d_e.f,g<h>i?", 1003},  // every listed sign, but too long
      {"user_six", "+=_.,<", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(Register(r.name, r.pwd).code, r.code) << r.name << " / " << r.pwd;
  Reply missing = Post("/ucenter/user/register_with_username", {{"username", "someone1"}, {"pwd", "secret1"}});
  EXPECT_EQ(missing.code, 1001);
  EXPECT_NE(missing.msg.find("appid"), std::string::npos);
}

TEST_F(AccountServiceTest, SlowsDownRepeatedFailedLogins) {
  ASSERT_EQ(Register("guarded1", "Right123").code, 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Login("guarded1", "Wrong123").code, 1005) << i;
  Reply held = Login("guarded1", "Right123");
  EXPECT_EQ(held.code, 1006) << "even the right password waits after five failures";
  EXPECT_NE(held.msg.find("秒后再试"), std::string::npos);
  EXPECT_EQ(Login("another1", "Wrong123").code, 1005) << "other names are not held";
}

TEST_F(AccountServiceTest, VisitorsKeepTheirAccountPerDevice) {
  auto visit = [&](const char* device) {
    return Post("/ucenter/user/login_with_visitor", {{"appid", "APP"}, {"device", device}, {"version", "1000000"}});
  };
  Reply a = visit("dev-a"), again = visit("dev-a"), b = visit("dev-b");
  ASSERT_EQ(a.code, 0);
  EXPECT_EQ((*a.data)["open_id"]->OptString(), (*again.data)["open_id"]->OptString());
  EXPECT_NE((*a.data)["open_id"]->OptString(), (*b.data)["open_id"]->OptString());
  EXPECT_FALSE((*a.data)["username"]->OptString().size());
  EXPECT_EQ(Post("/ucenter/user/login_with_visitor", {{"appid", "APP"}}).code, 1001);
}

TEST_F(AccountServiceTest, PasswordPageChangesThePassword) {
  ASSERT_EQ(Register("changer1", "First123").code, 0);
  EXPECT_NE(Get("/ucenter/user/reset_password.html").find("name=\"pwd2\""), std::string::npos);
  httplib::Client c("127.0.0.1", s.port());
  auto differ = c.Post("/ucenter/user/reset_password.html",
                       httplib::Params{{"username", "changer1"}, {"old", "First123"}, {"pwd", "Second12"}, {"pwd2", "Second13"}});
  ASSERT_TRUE(differ);
  EXPECT_NE(differ->body.find("两次输入的密码不一致"), std::string::npos);
  auto done = c.Post("/ucenter/user/reset_password.html",
                     httplib::Params{{"username", "changer1"}, {"old", "First123"}, {"pwd", "Second12"}, {"pwd2", "Second12"}});
  ASSERT_TRUE(done);
  EXPECT_NE(done->body.find("was changed"), std::string::npos) << done->body;
  EXPECT_EQ(Login("changer1", "First123").code, 1005);
  EXPECT_EQ(Login("changer1", "Second12").code, 0);
}

// A wrong password takes as long for a name that does not exist as for one that does, so that the
// time of the answer does not tell which names are taken.
TEST_F(AccountServiceTest, AnUnknownNameTakesAsLongAsAWrongPassword) {
  ASSERT_EQ(Register("known_name", "Secret@1").code, 0);
  auto median = [&](auto&& attempt) {
    std::vector<double> ms;
    for (int i = 0; i < 4; ++i) {  // under the five failures that slow a name down
      auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(attempt(i).code, 1005);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return (ms[1] + ms[2]) / 2;
  };
  double known = median([&](int) { return Login("known_name", "Wrong@12"); });
  double unknown = median([&](int i) { return Login("nobody_" + std::to_string(i), "Wrong@12"); });
  EXPECT_GT(unknown, known * 0.5) << known << " ms for a known name, " << unknown << " ms for an unknown one";
  EXPECT_LT(unknown, known * 2.0) << known << " ms for a known name, " << unknown << " ms for an unknown one";
}

}  // namespace
