// The account service as the game and a browser meet it: registration, logins by name and as a
// visitor, the rules on names and passwords, the slowed-down guesser, the user centre and the
// password page. Passwords are kept only as salted hashes and never sent back.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "game/core/jobject.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

// Each test talks over HTTP on the loopback address to a services process of its own, since gtest
// builds a new fixture for every test and accounts therefore never carry over from one test to the
// next. Register and Login go through Named, which adds the fixed device data, and then Post,
// which turns the JSON answer into a Reply. Tests mostly judge the numeric code; pages that are
// not JSON are fetched as text and searched.
struct Reply {
  // -99 means that no HTTP response came or that the body had no usable "code"; no test expects
  // it, so both cases fail the comparison.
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
  Reply Named(const char* path, const std::string& name, const std::string& pwd, const std::string& device) {
    return Post(path, {{"username", name}, {"pwd", pwd}, {"appid", "APP"}, {"device", device}, {"version", "1000000"}});
  }
  Reply Register(const std::string& name, const std::string& pwd) {
    return Named("/ucenter/user/register_with_username", name, pwd, "dev-1");
  }
  Reply Login(const std::string& name, const std::string& pwd, const std::string& device = "dev-1") {
    return Named("/ucenter/user/login_with_username", name, pwd, device);
  }
  // The stored password hash of a name, read from the database as it is on disk.
  std::string StoredHash(const std::string& name) {
    sqlite3* db = nullptr;
    std::string hash;
    if (sqlite3_open_v2((root / "account" / "accounts.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT pw_hash FROM accounts WHERE username=?", -1, &st, nullptr);
      sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) hash = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return hash;
  }
  std::string Get(const std::string& path) {
    httplib::Client c("127.0.0.1", s.port());
    auto r = c.Get(path.c_str());
    return r ? r->body : std::string();
  }

  // Must stay above s: members are built in this order and destroyed in reverse, so the directory
  // is there before the process starts and outlives the process object.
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
  ASSERT_TRUE(login);
  EXPECT_EQ(login->body.find("Secret@1"), std::string::npos) << "no reply carries the password";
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
  // Each row has its own name, so no row can fail as a duplicate of an earlier one. 1002 refuses
  // the name, 1003 the password, and 0 accepts both.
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
  // Name and password are valid here, so 1001 must come from the fields left out, and the message
  // has to name one of them.
  Reply missing = Post("/ucenter/user/register_with_username", {{"username", "someone1"}, {"pwd", "secret1"}});
  EXPECT_EQ(missing.code, 1001);
  EXPECT_NE(missing.msg.find("appid"), std::string::npos);
}

// Guesses for one name: five are heard even when they all arrive at once, then the name waits, but
// not on the devices its owner has logged in from.
TEST_F(AccountServiceTest, SlowsDownGuessesAtANameButNotItsOwnersDevices) {
  ASSERT_EQ(Register("guarded1", "Right123").code, 0);  // from dev-1
  constexpr int kGuesses = 60;
  std::atomic<int> heard{0}, held{0};
  std::vector<std::thread> guessers;
  for (int i = 0; i < kGuesses; ++i)
    guessers.emplace_back([&] {
      int code = Login("guarded1", "Wrong123", "dev-x").code;
      if (code == 1005) ++heard;
      if (code == 1006) ++held;
    });
  for (auto& t : guessers) t.join();
  EXPECT_EQ(heard.load(), 5);
  EXPECT_EQ(held.load(), kGuesses - 5);

  Reply stranger = Login("guarded1", "Right123", "dev-x");
  EXPECT_EQ(stranger.code, 1006) << "even the right password waits on a device the account does not know";
  EXPECT_NE(stranger.msg.find("秒后再试"), std::string::npos);
  EXPECT_EQ(Login("guarded1", "Right123", "dev-new").code, 1006);
  EXPECT_EQ(Login("guarded1", "Right123", "dev-1").code, 0) << "the owner's device is not locked out";
  EXPECT_EQ(Login("another1", "Wrong123", "dev-x").code, 1005) << "other names are not held";
}

// Guesses spread over many names from one address: twenty are heard, then the address waits. A
// right password does not use up the address's allowance.
TEST_F(AccountServiceTest, SlowsDownGuessesSprayedOverNames) {
  ASSERT_EQ(Register("sprayed1", "Right123").code, 0);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(Login("target_" + std::to_string(i), "Guess123").code, 1005) << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Login("sprayed1", "Right123").code, 0);
  EXPECT_EQ(Login("target_19", "Guess123").code, 1005);
  EXPECT_EQ(Login("target_20", "Guess123").code, 1006) << "a fresh name, but the address has had its twenty";
}

// Hashes are Argon2id; an account whose hash is of the older PBKDF2 form still logs in, and that
// login replaces its hash.
TEST_F(AccountServiceTest, ReadsOlderHashesAndRenewsThemAtLogin) {
  ASSERT_EQ(Register("oldtimer", "Other123").code, 0);
  EXPECT_EQ(StoredHash("oldtimer").rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << StoredHash("oldtimer");
  ASSERT_EQ(s.Stop(), 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root / "account" / "accounts.db").c_str(), &db), SQLITE_OK);
    // "Vintage1", 60,000 rounds, the salt 00 01 .. 0f.
    const char* sql =
        "UPDATE accounts SET pw_hash='pbkdf2-sha256$60000$000102030405060708090a0b0c0d0e0f$"
        "25694cf69699fdc490dc0ea624423eeafb60996b31319b58935585de04445aca' WHERE username='oldtimer'";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  ServicesProcess again(root.path(), root / "again.log");
  httplib::Client c("127.0.0.1", again.port());
  auto login = [&](const char* pwd) {
    auto r = c.Post("/ucenter/user/login_with_username",
                    httplib::Params{{"username", "oldtimer"}, {"pwd", pwd}, {"appid", "APP"}, {"device", "dev-1"},
                                    {"version", "1"}});
    return r ? (*game::JObject::OptParse(r->body))["code"]->OptInt(-99) : -99;
  };
  EXPECT_EQ(login("Vintage2"), 1005);
  EXPECT_EQ(StoredHash("oldtimer").rfind("pbkdf2-sha256$", 0), 0u) << "a wrong password changes nothing";
  EXPECT_EQ(login("Vintage1"), 0);
  EXPECT_EQ(StoredHash("oldtimer").rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << StoredHash("oldtimer");
  EXPECT_EQ(login("Vintage1"), 0);
}

TEST_F(AccountServiceTest, VisitorsKeepTheirAccountPerDevice) {
  auto visit = [&](const char* device) {
    return Post("/ucenter/user/login_with_visitor", {{"appid", "APP"}, {"device", device}, {"version", "1000000"}});
  };
  // The calls run from left to right: the first creates the account for dev-a and the second must
  // find it again.
  Reply a = visit("dev-a"), again = visit("dev-a"), b = visit("dev-b");
  ASSERT_EQ(a.code, 0);
  EXPECT_EQ((*a.data)["open_id"]->OptString(), (*again.data)["open_id"]->OptString());
  EXPECT_NE((*a.data)["open_id"]->OptString(), (*b.data)["open_id"]->OptString());
  EXPECT_FALSE((*a.data)["username"]->OptString().size());
  EXPECT_EQ(Post("/ucenter/user/login_with_visitor", {{"appid", "APP"}}).code, 1001);
}

TEST_F(AccountServiceTest, PasswordPageChangesThePassword) {
  ASSERT_EQ(Register("changer1", "First123").code, 0);
  httplib::Client c("127.0.0.1", s.port());
  auto page = c.Get("/ucenter/user/reset_password.html");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("name=\"pwd2\""), std::string::npos);
  // The page's form token: in its cookie and in the form's hidden field.
  std::string cookie = page->get_header_value("Set-Cookie");
  std::string token = cookie.substr(cookie.find('=') + 1, 32);
  ASSERT_NE(page->body.find("name=\"form_token\" value=\"" + token + "\""), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
  auto post = [&](const std::string& formToken, const std::string& cookieToken, const char* pwd2) {
    httplib::Headers h{{"Cookie", "other=1; aero_form=" + cookieToken}};
    return c.Post("/ucenter/user/reset_password.html", h,
                  httplib::Params{{"username", "changer1"}, {"old", "First123"}, {"pwd", "Second12"},
                                  {"pwd2", pwd2}, {"form_token", formToken}});
  };
  // A post from another site's form has no token, or none that matches the cookie: nothing changes.
  for (auto [field, jar] : {std::pair<std::string, std::string>{"", ""}, {"", token}, {token, ""},
                            {token, std::string(32, '0')}}) {
    auto forged = post(field, jar, "Second12");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403) << field << " / " << jar;
  }
  EXPECT_EQ(Login("changer1", "First123").code, 0);
  auto differ = post(token, token, "Second13");
  ASSERT_TRUE(differ);
  EXPECT_NE(differ->body.find("两次输入的密码不一致"), std::string::npos);
  auto done = post(token, token, "Second12");
  ASSERT_TRUE(done);
  EXPECT_NE(done->body.find("was changed"), std::string::npos) << done->body;
  EXPECT_EQ(Login("changer1", "First123").code, 1005);
  EXPECT_EQ(Login("changer1", "Second12").code, 0);
}

// Changing the password of an account with a hash of the older form stores the new password's hash
// only: the old one is not renewed on the way (a hash that would be overwritten at once).
TEST_F(AccountServiceTest, APasswordChangeOfAnOlderHashStoresOnlyTheNewOne) {
  ASSERT_EQ(Register("oldtimer", "Other123").code, 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((root / "account" / "accounts.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 2000);
    // "Vintage1", 60,000 rounds, the salt 00 01 .. 0f.
    const char* sql =
        "UPDATE accounts SET pw_hash='pbkdf2-sha256$60000$000102030405060708090a0b0c0d0e0f$"
        "25694cf69699fdc490dc0ea624423eeafb60996b31319b58935585de04445aca' WHERE username='oldtimer'";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  httplib::Client c("127.0.0.1", s.port());
  auto page = c.Get("/ucenter/user/reset_password.html");
  ASSERT_TRUE(page);
  std::string cookie = page->get_header_value("Set-Cookie");
  std::string token = cookie.substr(cookie.find('=') + 1, 32);
  auto done = c.Post("/ucenter/user/reset_password.html", httplib::Headers{{"Cookie", "aero_form=" + token}},
                     httplib::Params{{"username", "oldtimer"}, {"old", "Vintage1"}, {"pwd", "Modern12"},
                                     {"pwd2", "Modern12"}, {"form_token", token}});
  ASSERT_TRUE(done);
  ASSERT_NE(done->body.find("was changed"), std::string::npos) << done->body;
  EXPECT_EQ(StoredHash("oldtimer").rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << StoredHash("oldtimer");
  EXPECT_EQ(Login("oldtimer", "Modern12").code, 0);
  EXPECT_EQ(Login("oldtimer", "Vintage1").code, 1005);
  ASSERT_EQ(s.Stop(), 0);
  std::ifstream log(root / "services.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("password changed for"), std::string::npos);
  EXPECT_EQ(text.find("password hash renewed"), std::string::npos) << "the old password was hashed again";
}

// A wrong password takes as long for a name that does not exist as for one that does, so that the
// time of the answer does not tell which names are taken.
TEST_F(AccountServiceTest, AnUnknownNameTakesAsLongAsAWrongPassword) {
  ASSERT_EQ(Register("known_name", "Secret@1").code, 0);
  // The two kinds of attempt alternate and each keeps its fastest, so that a load on the machine
  // slows both alike instead of one.
  double known = 1e9, unknown = 1e9;
  auto time = [](auto&& attempt) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(attempt().code, 1005);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < 4; ++i) {  // under the five failures that slow a name down
    known = std::min(known, time([&] { return Login("known_name", "Wrong@12"); }));
    unknown = std::min(unknown, time([&] { return Login("nobody_" + std::to_string(i), "Wrong@12"); }));
  }
  EXPECT_GT(unknown, known * 0.5) << known << " ms for a known name, " << unknown << " ms for an unknown one";
  EXPECT_LT(unknown, known * 2.0) << known << " ms for a known name, " << unknown << " ms for an unknown one";
}

}  // namespace
