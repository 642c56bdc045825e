// The services' web pages as a browser shows them: the user centre of a registered account, the
// password page and the feedback page, loaded in headless Chromium.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "game/core/jobject.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

// Tries the two paths in order and returns the first this process may execute. An empty result
// makes the test skip, so that check has to come before DumpDom, which puts the path straight into
// its command.
std::string Chromium() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

// The page's DOM after its scripts ran, as Chromium renders it.
std::string DumpDom(const std::string& url, const std::filesystem::path& profile) {
  // The single quotes keep the shell from splitting the command at an & in the URL, so the URL
  // itself must hold no single quote. Chromium refuses to start as root with its sandbox on, hence
  // the extra switch for that user.
  std::string cmd = Chromium() + " --headless --disable-gpu --disable-quic --no-first-run" +
                    " --disable-background-networking --disable-component-update --disable-sync" +
                    " --user-data-dir=" + profile.string() + (geteuid() == 0 ? " --no-sandbox" : "") +
                    " --dump-dom '" + url + "' 2>/dev/null";
  // If popen fails, the loop below is skipped and the empty result fails the caller's searches.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
  return out;
}

TEST(WebPages, UserCentrePasswordAndFeedbackPagesRenderInChromium) {
  if (Chromium().empty()) GTEST_SKIP() << "Chromium is not installed (scripts/deps.sh installs Debian's chromium)";
  TempDir root("web");
  // Declared after root, so it is destroyed before the directory that holds its log.
  ServicesProcess s(root.path(), root / "services.log");
  httplib::Client c("127.0.0.1", s.port());
  auto reg = c.Post("/ucenter/user/register_with_username",
                    httplib::Params{{"username", "captain_7"}, {"pwd", "Skies@99"}, {"appid", "APP"},
                                    {"device", "dev-1"}, {"version", "1000000"}});
  ASSERT_TRUE(reg);
  auto data = (*game::JObject::Parse(reg->body))["data"];
  // The reply's open_id goes into the page's JSON as openid.
  std::string query = R"({"appid":"APP","device":"dev-1","openid":")" + (*data)["open_id"]->OptString() +
                      R"(","token":")" + (*data)["token"]->OptString() + R"(","username":"captain_7","redirect":false})";

  // Each page gets its own profile directory, so no cookies or storage carry over.
  std::string centre = DumpDom(s.base() + "/user/my.html?data=" + httplib::detail::encode_query_param(query), root / "p1");
  EXPECT_NE(centre.find("<dd id=\"name\">captain_7</dd>"), std::string::npos) << centre;
  EXPECT_NE(centre.find("id=\"logout\""), std::string::npos);

  std::string reset = DumpDom(s.base() + "/ucenter/user/reset_password.html", root / "p2");
  // The closing quote matters: name="pwd" cannot be matched by the pwd2 field.
  for (const char* field : {"name=\"username\"", "name=\"old\"", "name=\"pwd\"", "name=\"pwd2\"", "type=\"password\""})
    EXPECT_NE(reset.find(field), std::string::npos) << field;

  std::string feedback = DumpDom(s.base() + "/feedback?appId=APP&udid=dev-1&uid=", root / "p3");
  EXPECT_NE(feedback.find("<textarea"), std::string::npos) << feedback;
}

}  // namespace
