/*
 * Answers the game's login calls with JSON and serves the HTML pages for the account and its
 * password. Mount builds one Context and the handlers share it; a handler checks its input, asks
 * the AccountStore and writes one reply. Helpers that return false or an empty optional have
 * already replied, so their caller must simply return. Both password checks, the game's login and
 * the password form, pass through CheckPassword, which keeps the guessing limits in one place.
 */
#include "server/account/account_service.h"

#include <chrono>
#include <functional>
#include <memory>

#include "platform/json/json_exception.h"
#include "platform/login_rules.h"
#include "server/account/account_store.h"
#include "server/account/password_hash.h"
#include "server/core/html.h"
#include "server/core/service_host.h"
#include "server/core/service_log.h"

namespace server::account {

namespace {

// In seconds, as are the store's times: 2,592,000.
constexpr int64_t kTokenLifetime = 30 * 24 * 3600;
// A value of 256 bytes passes and one of 257 is refused.
constexpr size_t kMaxFieldBytes = 256;

// These numbers go out as "code" in the replies, so changing one changes the API.
enum Code {
  kOk = 0,
  kMissingField = 1001,
  kBadUsername = 1002,
  kBadPassword = 1003,
  kNameTaken = 1004,
  kWrongLogin = 1005,
  kTooManyTries = 1006,
};

// Shown by both the API replies and the password page.
const char* kMsgBadUsername = "用户名错误，请输入6-16个字母或数字且不含特殊字符";
const char* kMsgBadPassword = "密码错误，请输入6-16个字母或数字且不含特殊字符";

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Owned jointly by the route handlers, so the store stays open as long as one of them exists.
struct Context {
  ServiceOptions options;
  std::unique_ptr<AccountStore> store;
  // A hash no password matches: an unknown name is checked against it, so that a wrong password
  // costs the same time whether the name exists or not.
  std::string unknownNameHash;
};

// A failure carries an empty "data" object, so the reply keeps its three members. The HTTP status
// is left alone: the outcome is told by `code`.
void Reply(httplib::Response& res, int code, const std::string& msg, Json data = Json::Object()) {
  Json r = Json::Object();
  r.Set("code", Json::Integer(code));
  r.Set("msg", Json::String(msg));
  r.Set("data", std::move(data));
  ReplyJson(res, r.Write());
  res.set_header("Cache-Control", "no-store");  // replies and pages here may carry a token
}

// The named form fields, each present, non-empty and short; false after replying with the first missing.
bool Fields(const httplib::Request& req, httplib::Response& res, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    // An absent parameter reads as an empty string, so absent and empty are refused alike; an
    // overlong one gets the same code.
    const std::string v = req.get_param_value(n);
    if (v.empty() || v.size() > kMaxFieldBytes) {
      Reply(res, kMissingField, std::string("缺少参数：") + n);
      return false;
    }
  }
  return true;
}

Json LoginData(const std::string& openId, const std::string& token) {
  Json d = Json::Object();
  d.Set("open_id", Json::String(openId));
  d.Set("token", Json::String(token));
  return d;
}

// The same appid and device lead back to the same account, while each call issues another token.
// `version` must be present but is not used further.
void Visitor(Context& c, const httplib::Request& req, httplib::Response& res) {
  if (!Fields(req, res, {"appid", "device", "version"})) return;
  int64_t now = Now();
  std::string id = c.store->VisitorAccount(req.get_param_value("appid"), req.get_param_value("device"), now);
  c.options.log->Info("[account] visitor login " + id);
  Reply(res, kOk, "ok", LoginData(id, c.store->IssueToken(id, now, kTokenLifetime)));
}

// Checks a name and password by the rules; false after replying.
bool Rules(httplib::Response& res, const std::string& name, const std::string& pwd) {
  // The name is tested first, so when both are bad the reply speaks of the name.
  if (!platform::ValidUsername(name)) {
    Reply(res, kBadUsername, kMsgBadUsername);
    return false;
  }
  if (!platform::ValidPassword(pwd)) {
    Reply(res, kBadPassword, kMsgBadPassword);
    return false;
  }
  return true;
}

// The reply names the account but never carries the password: the game keeps what it sent.
void NamedReply(Context& c, httplib::Response& res, const Account& a, int64_t now) {
  // Adds a token and leaves the account's earlier ones valid, so a login on one device does not
  // end the login on another.
  Json d = LoginData(a.openId, c.store->IssueToken(a.openId, now, kTokenLifetime));
  d.Set("username", Json::String(a.username));
  Reply(res, kOk, "ok", std::move(d));
}

std::string TooManyTries(int64_t wait) { return "尝试次数过多，请" + std::to_string(wait) + "秒后再试"; }

// Verifies a name and password under the guessing limits; the account, or nothing after `refuse`
// was told why (its code and text). A hash of an older form is replaced by the current one.
std::optional<Account> CheckPassword(Context& c, const AccountStore::Attempt& attempt, const std::string& pwd,
                                     int64_t now, const std::function<void(int, const std::string&)>& refuse) {
  // Counts this attempt before the password is looked at, so that attempts running side by side
  // are each counted. It must stay ahead of the verification; AttemptSucceeded settles the count
  // afterwards.
  if (int64_t wait = c.store->BeginAttempt(attempt, now); wait > 0) {
    refuse(kTooManyTries, TooManyTries(wait));
    return std::nullopt;
  }
  std::optional<Account> a = c.store->FindByName(attempt.username);
  // Worked out before `a` is tested, so the verification runs for an unknown name too. Moved
  // behind `!a ||` in the condition below it would be skipped.
  bool matches = VerifyPassword(pwd, a ? a->pwHash : c.unknownNameHash);
  // An unknown name and a wrong password get the same code and text, so this reply does not tell
  // which of the two it was.
  if (!a || !matches) {
    c.options.log->Info("[account] failed login for " + attempt.username + " from " + attempt.address);
    refuse(kWrongLogin, "用户名或密码错误");
    return std::nullopt;
  }
  c.store->AttemptSucceeded(attempt, a->openId);
  // The plain password is at hand only during a login, so this is the moment to renew its hash.
  // UpdateHash leaves the tokens alone. The returned account still holds the older hash; the
  // callers use just its id and name.
  if (NeedsRehash(a->pwHash)) {
    c.store->UpdateHash(a->openId, HashPassword(pwd));
    c.options.log->Info("[account] password hash renewed for " + a->openId);
  }
  return a;
}

void Login(Context& c, const httplib::Request& req, httplib::Response& res) {
  if (!Fields(req, res, {"username", "pwd", "appid", "device", "version"})) return;
  std::string name = req.get_param_value("username"), pwd = req.get_param_value("pwd");
  if (!Rules(res, name, pwd)) return;
  int64_t now = Now();
  // The device is passed on because one the account already knows is counted apart from the name.
  AccountStore::Attempt attempt{name, req.remote_addr, req.get_param_value("device")};
  auto refuse = [&](int code, const std::string& msg) { Reply(res, code, msg); };
  // When this is empty, `refuse` has already written the reply.
  if (std::optional<Account> a = CheckPassword(c, attempt, pwd, now, refuse)) {
    c.options.log->Info("[account] login " + a->openId);
    NamedReply(c, res, *a, now);
  }
}

// No separate lookup asks whether the name is free: the store's insert decides, so of two
// registrations at the same moment one gets the name and the other kNameTaken. The hash is made
// before the call, outside the store's mutex.
void Register(Context& c, const httplib::Request& req, httplib::Response& res) {
  if (!Fields(req, res, {"username", "pwd", "appid", "device", "version"})) return;
  std::string name = req.get_param_value("username"), pwd = req.get_param_value("pwd");
  if (!Rules(res, name, pwd)) return;
  int64_t now = Now();
  std::optional<std::string> id =
      c.store->Register(name, HashPassword(pwd), req.get_param_value("appid"), req.get_param_value("device"), now);
  if (!id) return Reply(res, kNameTaken, "用户名已存在");
  c.store->RememberDevice(*id, req.get_param_value("device"));
  c.options.log->Info("[account] registered " + *id);
  // The hash is left empty because NamedReply reads just the id and the name.
  NamedReply(c, res, Account{*id, name, ""}, now);
}

// Leaves `res.status` as it is, so a 400 or 403 set by the caller stands. `body` is markup: text
// from a request or the database has to go through Html() before it is put in.
void Html200(httplib::Response& res, const std::string& title, const std::string& body) {
  res.set_content(HtmlPage(title, body), "text/html; charset=utf-8");
  res.set_header("Cache-Control", "no-store");
}

// The page opens for a token that is still valid and belongs to the account id sent with it.
// Malformed JSON, or a member that is no string, leaves the fields empty and ends in the same 403
// page as an expired token.
void UserCentre(Context& c, const httplib::Request& req, httplib::Response& res) {
  std::string token, openId;
  try {
    Json d = ParseJson(req.get_param_value("data"));
    const Json* t = d.Find("token");
    const Json* o = d.Find("openid");
    if (t && t->IsString()) token = t->AsString();
    if (o && o->IsString()) openId = o->AsString();
  } catch (const platform::JsonException&) {
  }
  // With no token the database is not asked at all.
  std::optional<Account> a = token.empty() ? std::nullopt : c.store->FindByToken(token, Now());
  if (!a || a->openId != openId) {
    res.status = 403;
    return Html200(res, "My account",
                   "<p class=\"err\" id=\"status\">This login has ended. Log in again from the game.</p>");
  }
  // The store gives a visitor's missing name as an empty string.
  std::string name = a->username.empty() ? "Visitor" : a->username;
  Html200(res, "My account",
          "<dl><dt>Name</dt><dd id=\"name\">" + Html(name) + "</dd><dt>Account id</dt><dd id=\"openid\">" +
              Html(a->openId) +
              "</dd></dl>"
              "<form method=\"post\" action=\"/user/logout\"><input type=\"hidden\" name=\"token\" value=\"" +
              Html(token) + "\"><button class=\"link\" id=\"logout\" type=\"submit\">Log out</button></form>");
}

// The password form carries a random token that its page also sets as a cookie; a post whose field
// and cookie differ did not come from our own page (a form on another site cannot read the cookie).
constexpr const char* kFormTokenCookie = "aero_form";

// Walks the "; " separated pairs and returns the first match, or an empty string. In "a=1;
// aero_form=xyz" the second pair loses its leading blank, matches the 10 characters "aero_form="
// and gives "xyz". Comparing the "=" as well keeps a longer name such as "aero_form2" from
// matching.
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  const std::string cookies = req.get_header_value("Cookie");
  size_t at = 0;
  while (at < cookies.size()) {
    size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::string pair = cookies.substr(at, end - at);
    size_t first = pair.find_first_not_of(' ');
    if (first != std::string::npos) pair = pair.substr(first);
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return {};
}

// A fresh form token, set as the page's cookie; the form's hidden field carries the same.
std::string NewFormToken(httplib::Response& res) {
  std::string token = RandomHex(16);
  // The path has to match the route of the form, or the browser will not send the cookie back with
  // the post. HttpOnly hides it from scripts, and SameSite=Strict keeps it off requests started by
  // other sites.
  res.set_header("Set-Cookie", std::string(kFormTokenCookie) + "=" + token +
                                   "; Path=/ucenter/user/reset_password.html; HttpOnly; SameSite=Strict");
  return token;
}

// Gathers the differences of all characters instead of stopping at the first, so the time taken
// does not show where two tokens part. Empty ones are refused: a post with neither field nor
// cookie would otherwise compare as equal.
bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// `formToken` must be the one NewFormToken has set on the same response, else the next post is
// refused. An empty `notice` leaves out the status line.
std::string ResetForm(const std::string& notice, bool ok, const std::string& formToken) {
  std::string body;
  if (!notice.empty()) body += std::string("<p id=\"status\" class=\"") + (ok ? "ok" : "err") + "\">" + Html(notice) + "</p>";
  body +=
      "<form method=\"post\" action=\"/ucenter/user/reset_password.html\">"
      "<input type=\"hidden\" name=\"form_token\" value=\"" + Html(formToken) + "\">"
      "<label for=\"username\">User name</label><input type=\"text\" id=\"username\" name=\"username\" maxlength=\"16\" required>"
      "<label for=\"old\">Current password</label><input type=\"password\" id=\"old\" name=\"old\" maxlength=\"16\" required>"
      "<label for=\"pwd\">New password</label><input type=\"password\" id=\"pwd\" name=\"pwd\" maxlength=\"16\" required>"
      "<label for=\"pwd2\">New password again</label><input type=\"password\" id=\"pwd2\" name=\"pwd2\" maxlength=\"16\" required>"
      "<button type=\"submit\" id=\"submit\">Change password</button></form>"
      "<p><small>6 to 16 letters, digits or " + Html(platform::kPasswordSymbols) + "</small></p>";
  return body;
}

// Checks run from the cheapest to the one that counts: form token, empty fields, the rules, the
// repeated password, and only then CheckPassword. A typing slip in the new password therefore uses
// up no login attempt.
void ResetPost(Context& c, const httplib::Request& req, httplib::Response& res) {
  std::string name = req.get_param_value("username"), old = req.get_param_value("old"),
              pwd = req.get_param_value("pwd"), pwd2 = req.get_param_value("pwd2");
  // Each refusal sends the form again with a new token, as its cookie replaces the one the posted
  // page had.
  auto fail = [&](const std::string& why) {
    res.status = 400;
    Html200(res, "Change password", ResetForm(why, false, NewFormToken(res)));
  };
  if (!SameToken(req.get_param_value("form_token"), CookieValue(req, kFormTokenCookie))) {
    c.options.log->Warn("[account] password form posted without its page's token");
    res.status = 403;
    return Html200(res, "Change password",
                   ResetForm("This form has expired. Please try again.", false, NewFormToken(res)));
  }
  if (name.empty() || old.empty() || pwd.empty() || pwd2.empty()) return fail("Please fill in every field.");
  if (!platform::ValidUsername(name)) return fail(kMsgBadUsername);
  if (!platform::ValidPassword(pwd)) return fail(kMsgBadPassword);
  if (pwd != pwd2) return fail("两次输入的密码不一致");
  // The form knows no device, so the attempt counts under the address and the name. Its refusals
  // reach the page through `fail`, which shows the text and drops the code.
  std::optional<Account> a =
      CheckPassword(c, AccountStore::Attempt{name, req.remote_addr, ""}, old, Now(),
                    [&](int, const std::string& why) { fail(why); });
  if (!a) return;
  // Also ends every login of the account, which is why the page asks for a new one.
  c.store->SetPassword(a->openId, HashPassword(pwd));
  c.options.log->Info("[account] password changed for " + a->openId);
  Html200(res, "Change password",
          "<p class=\"ok\" id=\"status\">Your password was changed. Log in again in the game with the new one.</p>");
}

}  // namespace

void Mount(HttpServer& server, const ServiceOptions& options) {
  auto c = std::make_shared<Context>();
  c->options = options;
  c->store = std::make_unique<AccountStore>(options.root / "account" / "accounts.db");
  // The random text is kept nowhere, only its hash, and each start makes another.
  c->unknownNameHash = HashPassword(RandomHex(32));
  PostForm(server, "/ucenter/user/login_with_visitor",
           [c](const httplib::Request& req, httplib::Response& res) { Visitor(*c, req, res); });
  PostForm(server, "/ucenter/user/login_with_username",
           [c](const httplib::Request& req, httplib::Response& res) { Login(*c, req, res); });
  PostForm(server, "/ucenter/user/register_with_username",
           [c](const httplib::Request& req, httplib::Response& res) { Register(*c, req, res); });
  server.Get("/user/my.html", [c](const httplib::Request& req, httplib::Response& res) { UserCentre(*c, req, res); });
  PostForm(server, "/user/logout", [c](const httplib::Request& req, httplib::Response& res) {
    // The answer is the same for an unknown or already revoked token, so logging out twice does no
    // harm.
    if (std::string t = req.get_param_value("token"); !t.empty() && t.size() <= kMaxFieldBytes) c->store->RevokeToken(t);
    Html200(res, "My account", "<p class=\"ok\" id=\"status\">You are logged out.</p>");
  });
  // Needs no Context: showing the empty form does not touch the store.
  server.Get("/ucenter/user/reset_password.html", [](const httplib::Request&, httplib::Response& res) {
    Html200(res, "Change password", ResetForm("", true, NewFormToken(res)));
  });
  PostForm(server, "/ucenter/user/reset_password.html",
           [c](const httplib::Request& req, httplib::Response& res) { ResetPost(*c, req, res); });
}

}  // namespace server::account
