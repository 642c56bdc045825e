/*
 * Writes analytics calls as JSON lines to a local file and holds the one installed SDK instance.
 * Every public call funnels into Line, which stamps the time, filters the parameters, rotates the
 * file if needed and appends. A write failure is reported but never thrown or returned, so callers
 * carry on regardless.
 */
#include "platform/analytics/analytics_sdk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/dynamic_library.h"
#include "platform/json/json_writer.h"
#include "platform/rotate_file.h"

namespace platform {
namespace {

std::shared_ptr<AnalyticsSdk>& Installed() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static std::shared_ptr<AnalyticsSdk> sdk;
  return sdk;
}

std::string IsoTime(int64_t millis) {
  // Rounds down for times before 1970 too, keeping the milliseconds in 0 to 999: -1 gives second
  // -1 and 999 ms, where plain division would give second 0 and -1 ms.
  std::time_t secs = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
  int ms = static_cast<int>(millis - static_cast<int64_t>(secs) * 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

// The pointer is borrowed: SetIns may release the object, so fetch it anew instead of storing it.
AnalyticsSdk* AnalyticsSdk::Ins() { return Installed().get(); }
void AnalyticsSdk::SetIns(std::shared_ptr<AnalyticsSdk> sdk) { Installed() = std::move(sdk); }

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, std::function<int64_t()> nowMillis, uint64_t maxBytes)
    : path_(std::move(path)), now_(std::move(nowMillis)), maxBytes_(maxBytes) {}

JsonLinesAnalytics::~JsonLinesAnalytics() = default;

bool JsonLinesAnalytics::IsSecretName(const std::string& name) {
  std::string lower(name);
  // The unsigned char parameter matters, as tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Matches anywhere in the name and in any case: "AccessToken" is caught, and so is
  // "tokens_spent".
  for (const char* word : {"password", "passwd", "pwd", "token", "secret"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

void JsonLinesAnalytics::OnStart(const std::string& appKey, const std::string& channel) {
  AnalyticsParams p{{"app_key", appKey}, {"channel", channel}};
  Line("session_start", "", &p);
}
void JsonLinesAnalytics::OnEnd() { Line("session_end", "", nullptr); }
void JsonLinesAnalytics::SetAccount(const std::string& id) { Line("account", id, nullptr); }
void JsonLinesAnalytics::SetAccountName(const std::string& name) { Line("account_name", name, nullptr); }
void JsonLinesAnalytics::Event(const std::string& id, const AnalyticsParams* params) { Line("event", id, params); }

void JsonLinesAnalytics::Line(const char* kind, const std::string& name, const AnalyticsParams* params) {
  JsonWriter w;
  w.WriteObjectStart();
  w.WritePropertyName("time");
  // Without a clock the line is stamped 1970-01-01T00:00:00.000Z.
  w.Write(IsoTime(now_ ? now_() : 0));
  w.WritePropertyName("kind");
  w.Write(kind);
  w.WritePropertyName("name");
  w.Write(name);
  w.WritePropertyName("parameters");
  w.WriteObjectStart();
  if (params)
    for (const auto& [key, value] : *params) {
      if (IsSecretName(key)) continue;
      w.WritePropertyName(key);
      // Picks the writer's overload for the type held, so numbers need no conversion to text here.
      std::visit([&](const auto& v) { w.Write(v); }, value);
    }
  w.WriteObjectEnd();
  w.WriteObjectEnd();
  std::string line = w.ToString() + "\n";
  // Done before the append, so no line is split between the old and the new file.
  RotateFile(path_, maxBytes_, kKept);
  // Opened for each line: a line is on disk when the call returns, and nothing stays open.
  FILE* f = std::fopen(path_.c_str(), "ab");
  bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fflush(f) == 0;
  if (f) std::fclose(f);
  // Only the first failure is reported; later lines are still tried.
  if (!ok && !failed_) {
    failed_ = true;
    ReportProblem("analytics: cannot append to " + path_);
  }
}

}  // namespace platform
