#include "game/online/orvane_center.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/time.h"
#include "game/core/http_manager.h"
#include "game/core/service_urls.h"
#include "game/core/jarray.h"
#include "game/core/jobject.h"
#include "game/core/json_exception.h"
#include "game/core/jvalue.h"
#include "game/core/pref_store.h"
#include "game/core/time_util.h"
#include "platform/url_encode.h"
#include "platform/uuid.h"

namespace game {

namespace {

constexpr const char* kLogKey = "X_SESSION_LOG";
constexpr const char* kSessionKey = "X_SESSION_NOW";
constexpr const char* kAliveKey = "X_ALIVE";
constexpr const char* kHbKey = "X_HB_INTERVAL";
constexpr const char* kConfigKey = "X_CONFIG";
// The key the service hands this device with its report answers; the feedback page shows the
// device's earlier messages and replies only with it.
constexpr const char* kFeedbackKey = "X_FEEDBACK_KEY";
// A secret this device makes once and sends with the reports that name it: the service hands the
// feedback key only to the reports that carry the secret it first saw for this device.
constexpr const char* kDeviceSecret = "X_DEVICE_SECRET";

// After a report that did not reach the service, the next waits this long (doubling up to the cap),
// so a service that is down is not asked again every frame.
constexpr double kFirstRetry = 2.0;
constexpr double kMaxRetry = 60.0;
// One report carries at most this many records and this many bytes of them as sent (form-encoded),
// oldest first, so a backlog of many offline sessions goes out in several reports, each far under
// any body limit of the services.
constexpr size_t kMaxBatchRecords = 200;
constexpr size_t kMaxBatchBytes = 6 * 1024;

struct State {
  JObjectPtr config = std::make_shared<JObject>();
  std::shared_ptr<const OrvaneConfig> appConfig;
  std::string curUid;
  std::string feedbackKey;
  std::string deviceSecret;
  std::string sessionID;
  int64_t sessionStart = 0;
  int32_t hbInterval = 0;
  std::vector<JObjectPtr> logList;
  std::optional<std::vector<JObjectPtr>> sendingList;
  double retryAt = 0;  // real time before which no report is sent
  double retryDelay = kFirstRetry;
  engine::Ref<OrvaneCenter> component;  // empty once its object is gone, however that happened
};

State& S() {
  static State s;
  return s;
}

// The reporting's own entries. Outside a game action's transaction a refused write (a full disk) is
// logged and reporting goes on from memory: it never stops the client's start-up or a reply's handling.
void Keep(const std::function<void()>& write) {
  try {
    write();
  } catch (const engine::PrefsError& e) {
    if (engine::PlayerPrefs::IsOpen() && engine::PlayerPrefs::Database().InTransaction()) throw;
    engine::Log::Error(std::string("[OrvaneCenter] ") + e.what() + "; reporting goes on from memory");
  }
}

JTokenPtr Str(const std::string& s) { return JToken::Create(s); }
JTokenPtr Num(int64_t v) { return JToken::Create(v); }

void SaveLog() {
  auto all = std::make_shared<JArray>();
  if (S().sendingList)
    for (const auto& r : *S().sendingList) all->Add(r);
  for (const auto& r : S().logList) all->Add(r);
  Keep([&] { PrefStore::SetString(kLogKey, all->ToString()); });
}

// Saves at once, so a record is not lost if the process ends before the next Update.
void AddLog(JObjectPtr record) {
  S().logList.push_back(std::move(record));
  SaveLog();
}

void WriteAlive() {
  Keep([] { PrefStore::SetString(kAliveKey, PrefStore::LongText(TimeUtil::Timestamp())); });
}

void NewSession() {
  State& s = S();
  s.sessionID = platform::NewUuidHex();
  s.sessionStart = TimeUtil::Timestamp();
  Keep([&] { PrefStore::SetString(kSessionKey, s.sessionID + "," + std::to_string(s.sessionStart)); });
  auto open = std::make_shared<JObject>();
  open->Add("type", Str("open"));
  open->Add("sid", Str(s.sessionID));
  open->Add("time", Num(s.sessionStart));
  AddLog(open);
}

// The values kept by an earlier run of the process.
void LoadPersisted() {
  State& s = S();
  s.hbInterval = PrefStore::GetInt(kHbKey, 0);
  std::string configText = PrefStore::GetString(kConfigKey, "{}");
  s.config = JObject::OptParse(configText, nullptr);
  if (!s.config) {
    PrefStore::ReportCorrupt(kConfigKey, configText, "a JSON object");
    s.config = std::make_shared<JObject>();
  }
  s.feedbackKey = PrefStore::GetString(kFeedbackKey, "");
  s.deviceSecret = PrefStore::GetString(kDeviceSecret, "");
  if (s.deviceSecret.size() != 32) {
    s.deviceSecret = platform::NewUuidHex();  // 122 random bits (drawn from the run's seed in a replay)
    Keep([&] { PrefStore::SetString(kDeviceSecret, s.deviceSecret); });
  }
  s.sessionID.clear();
  s.sessionStart = 0;
  if (PrefStore::HasKey(kSessionKey)) {
    std::string now = PrefStore::GetString(kSessionKey);
    size_t comma = now.find(',');
    std::optional<int64_t> start =
        comma == std::string::npos ? std::nullopt : PrefStore::ParseLong(std::string_view(now).substr(comma + 1));
    if (start && comma > 0) {
      s.sessionID = now.substr(0, comma);
      s.sessionStart = *start;
    } else {
      // A damaged session entry: a new session starts; the queued records are kept.
      PrefStore::ReportCorrupt(kSessionKey, now, "\"id,start\"");
    }
  }
  std::string text = PrefStore::GetString(kLogKey, "");
  if (!text.empty()) {
    JArrayPtr list;
    try {
      list = JToken::Parse(text)->GetArray();
    } catch (const JsonException&) {
    }
    if (!list) {
      PrefStore::ReportCorrupt(kLogKey, text, "a JSON array of records");
    } else {
      for (int32_t i = 0; i < list->Count(); ++i)
        if (JObjectPtr r = (*list)[i]->GetObject()) s.logList.push_back(r);
    }
  }
}

// The records of the report in flight go back to the front of the queue, and the next report waits.
void Requeue() {
  State& s = S();
  std::vector<JObjectPtr> back = std::move(*s.sendingList);
  back.insert(back.end(), s.logList.begin(), s.logList.end());
  s.logList = std::move(back);
  s.sendingList.reset();
  s.retryAt = engine::Time::realtimeSinceStartup() + s.retryDelay;
  s.retryDelay = std::min(kMaxRetry, s.retryDelay * 2);
}

void ReportAnswered(std::optional<std::string> netErr, std::optional<std::string> err, JTokenPtr ret) {
  State& s = S();
  if (!s.sendingList) return;  // the state was reset meanwhile
  // Only an answer that parses and carries its "P" object acknowledges the records; anything else
  // (no answer, an error text, a page that is not the service's) keeps them for another try.
  JObjectPtr p = !netErr && !err && ret ? ret->GetObject() : nullptr;
  if (!p) {
    engine::Log::Error(netErr ? "[OrvaneCenter] Report failed: " + *netErr
                              : "[OrvaneCenter] Report error: " + err.value_or("the answer carries no \"P\" object"));
    return Requeue();
  }
  s.retryDelay = kFirstRetry;
  if (JArrayPtr refused = (*p)["refused"]->GetArray(); refused && refused->Count() > 0)
    engine::Log::Error("[OrvaneCenter] the service refused " + std::to_string(refused->Count()) + " of " +
                       std::to_string(s.sendingList->size()) + " records; they are not sent again");
  s.sendingList.reset();
  SaveLog();
  s.hbInterval = (*p)["hbTime"]->OptInt(0);
  Keep([&] { PrefStore::SetInt(kHbKey, s.hbInterval); });
  if (JObjectPtr config = (*p)["config"]->GetObject()) {
    s.config = config;
    Keep([&] { PrefStore::SetString(kConfigKey, config->ToString()); });
  }
  if (auto key = (*p)["feedbackKey"]->GetString(); key && *key != s.feedbackKey) {
    s.feedbackKey = *key;
    Keep([&] { PrefStore::SetString(kFeedbackKey, *key); });
  }
  OrvaneCenter::OnConfigInited.Emit(s.config);
}

void SendLogs() {
  State& s = S();
  if (s.sendingList || s.logList.empty()) return;
  // The oldest records, up to the batch limits (always at least one).
  size_t count = 0, bytes = 0;
  while (count < s.logList.size() && count < kMaxBatchRecords) {
    size_t size = platform::UrlEncode(s.logList[count]->ToString()).size() + 3;  // and an encoded ","
    if (count > 0 && bytes + size > kMaxBatchBytes) break;
    bytes += size;
    ++count;
  }
  s.sendingList.emplace(s.logList.begin(), s.logList.begin() + static_cast<std::ptrdiff_t>(count));
  s.logList.erase(s.logList.begin(), s.logList.begin() + static_cast<std::ptrdiff_t>(count));
  auto report = std::make_shared<JObject>();
  auto logs = std::make_shared<JArray>();
  bool open = false;
  for (const auto& r : *s.sendingList) {
    logs->Add(r);
    open = open || (*r)["type"]->OptString() == "open";
  }
  report->Add("logs", logs);
  report->Add("time", Num(TimeUtil::Timestamp()));
  if (open) {
    std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
    if (appId.empty()) {
      engine::Log::Error("[OrvaneCenter] Report failed: AppID is null");
      std::vector<JObjectPtr> back = std::move(*s.sendingList);
      back.insert(back.end(), s.logList.begin(), s.logList.end());
      s.logList = std::move(back);
      s.sendingList.reset();
      return;
    }
    report->Add("appId", Str(appId));
    report->Add("pkgType", Str(s.appConfig->PkgType()));
    report->Add("pkgVersion", Str(s.appConfig->PkgVersion()));
    report->Add("udid", Str(s.appConfig->UDID()));
    report->Add("deviceSecret", Str(s.deviceSecret));
    JObjectPtr info = s.appConfig->DeviceInfo();
    report->Add("info", info ? JTokenPtr(info) : JTokenPtr(std::make_shared<JObject>()));
  }
  OrvaneCenter::RequestAPI("Client.Report", report, &ReportAnswered);
}

// The service can be reached: the game has a services address and the last report did not just fail.
bool Reachable() { return ServiceUrls::Online() && engine::Time::realtimeSinceStartup() >= S().retryAt; }

}  // namespace

void OrvaneCenter::Init(std::shared_ptr<const OrvaneConfig> config) {
  State& s = S();
  if (!s.appConfig) LoadPersisted();
  s.appConfig = std::move(config);

  bool keep = false;
  if (!s.sessionID.empty()) {
    int64_t stamp = PrefStore::ParseLong(PrefStore::GetString(kAliveKey, "0")).value_or(0);
    int64_t now = TimeUtil::Timestamp();
    bool valid = stamp >= s.sessionStart && stamp <= now;
    if (valid && now - stamp > SESSION_INTERVAL) {
      auto close = std::make_shared<JObject>();
      close->Add("type", Str("close"));
      close->Add("sid", Str(s.sessionID));
      close->Add("time", Num(stamp));
      AddLog(close);
    } else if (valid) {
      keep = true;
    }
  }
  if (!keep) NewSession();

  if (!s.component) {
    engine::GameObject* go = engine::GameObject::Create("OrvaneCenter");
    engine::DontDestroyOnLoad(go);
    s.component = engine::Ref(go->AddComponent<OrvaneCenter>());
  }
  OnConfigInited.Emit(s.config);
}

void OrvaneCenter::SetAccount(const std::string& uid, const std::string& name) {
  // Kept for what follows: SetTodayValid records, the red point request and the feedback address
  // all use this uid, which is empty until an account is set.
  S().curUid = uid;
  auto r = std::make_shared<JObject>();
  r->Add("type", Str("login"));
  r->Add("time", Num(TimeUtil::Timestamp()));
  r->Add("sid", Str(S().sessionID));
  r->Add("uid", Str(uid));
  r->Add("name", Str(name));
  AddLog(r);
}

void OrvaneCenter::SetTodayValid() {
  auto r = std::make_shared<JObject>();
  r->Add("type", Str("valid"));
  r->Add("time", Num(TimeUtil::Timestamp()));
  r->Add("sid", Str(S().sessionID));
  r->Add("uid", Str(S().curUid));
  AddLog(r);
}

void OrvaneCenter::CheckFeedbackRedPoint(const std::string& /*uid*/, std::function<void(bool)> cb) {
  auto p = std::make_shared<JObject>();
  const auto& app = S().appConfig;
  p->Add("appId", Str(app ? app->AppID() : std::string()));
  p->Add("udid", Str(app ? app->UDID() : std::string()));
  p->Add("uid", Str(S().curUid));
  RequestAPI("Feedback.RedPoint", p,
             [cb = std::move(cb)](std::optional<std::string> netErr, std::optional<std::string> err, JTokenPtr ret) {
               // Any failure reads as false, so the caller cannot tell an error from "nothing
               // new".
               if (cb) cb(!netErr && !err && ret && ret->OptBool(false));
             });
}

// Calls cb with at most one of the two errors set. No address, a failed request or status 503
// arrives as netErr; an unreadable body or an "E" text arrives as err; otherwise ret is the "P"
// member. Statuses below 500 are not singled out: a 404 has its body read like any other.
void OrvaneCenter::RequestAPI(const std::string& a, const JObjectPtr& p, ApiCallback cb) {
  std::string url = ServiceUrls::Http("/api");
  // Holds its own copy of cb, since the answer may come after RequestAPI has returned. Standard
  // exceptions from the callback are logged here and do not reach the HTTP code.
  auto deliver = [cb](std::optional<std::string> netErr, std::optional<std::string> err, JTokenPtr ret) {
    try {
      if (cb) cb(std::move(netErr), std::move(err), std::move(ret));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[OrvaneCenter] API callback failed: ") + e.what());
    }
  };
  if (url.empty()) return deliver(std::string("offline"), std::nullopt, nullptr);
  HttpManager::Form form = {{"A", a}, {"P", p ? p->ToString() : std::string("{}")}};
  HttpManager::Ins()->SimplePost(url, form, [deliver](std::optional<std::string> error, HttpResponse& r) {
    if (error) return deliver(error, std::nullopt, nullptr);
    // A failing service (5xx) is no answer: what was sent is kept for another try.
    if (r.status >= 500) return deliver("HTTP " + std::to_string(r.status), std::nullopt, nullptr);
    JObjectPtr body = JObject::OptParse(r.body, nullptr);
    if (!body) return deliver(std::nullopt, std::string("Response format error!"), nullptr);
    if (auto e = (*body)["E"]->GetString()) return deliver(std::nullopt, *e, nullptr);
    deliver(std::nullopt, std::nullopt, (*body)["P"]);
  });
}

std::string OrvaneCenter::CheckUpdateURL() { return ServiceUrls::Http("/api/update/check"); }

std::string OrvaneCenter::FeedBackURL() {
  std::string base = ServiceUrls::Http("/feedback");
  if (base.empty()) return base;
  const auto& app = S().appConfig;
  return base + "?appId=" + platform::UrlEncode(app ? app->AppID() : "") +
         "&udid=" + platform::UrlEncode(app ? app->UDID() : "") + "&uid=" + platform::UrlEncode(S().curUid) +
         "&key=" + platform::UrlEncode(S().feedbackKey);
}

JObjectPtr OrvaneCenter::Config() { return S().config; }
const std::shared_ptr<const OrvaneConfig>& OrvaneCenter::AppConfig() { return S().appConfig; }
const std::string& OrvaneCenter::CurUid() { return S().curUid; }
const std::string& OrvaneCenter::SessionID() { return S().sessionID; }
int64_t OrvaneCenter::SessionStart() { return S().sessionStart; }
int32_t OrvaneCenter::HbInterval() { return S().hbInterval; }
// This and SendingList refer to live state, so their contents change as records are added, sent
// and answered.
const std::vector<JObjectPtr>& OrvaneCenter::LogList() { return S().logList; }
const std::optional<std::vector<JObjectPtr>>& OrvaneCenter::SendingList() { return S().sendingList; }

void OrvaneCenter::ResetForTests() {
  if (OrvaneCenter* c = S().component.get()) engine::Destroy(c->gameObject());
  S() = State{};
  OnConfigInited.DisconnectAll();
}

void OrvaneCenter::Update() {
  State& s = S();
  // Unscaled time keeps both timers running while the game's time scale is 0.
  float dt = engine::Time::unscaledDeltaTime();
  if (Reachable()) {
    SendLogs();
    if (s.hbInterval > 0) {
      lastHeartbeat_ += dt;
      // The heartbeat timer advances only while the service is reachable and restarts from 0, so
      // any overshoot is not carried over.
      if (lastHeartbeat_ >= static_cast<float>(s.hbInterval)) {
        lastHeartbeat_ = 0;
        auto p = std::make_shared<JObject>();
        p->Add("sessionId", Str(s.sessionID));
        RequestAPI("Client.Alive", p, nullptr);
      }
    }
  }
  // Runs whether or not the service is reachable, because keeping a session depends on this stamp
  // and not on the network.
  lastSetAlive_ += dt;
  if (lastSetAlive_ > ALIVE_INTERVAL) {
    lastSetAlive_ = 0;
    WriteAlive();
  }
}

// The stamp written on pause is what Init measures against on return: a short break keeps the
// session, a longer one closes it and opens another.
void OrvaneCenter::OnApplicationPause(bool paused) {
  if (paused) {
    WriteAlive();
  } else if (S().appConfig) {
    Init(S().appConfig);
  }
}

void OrvaneCenter::OnApplicationQuit() { WriteAlive(); }

void OrvaneCenter::OnDestroy() {
  // Only the registered component may touch the shared state; one already replaced or reset must
  // not clear its successor.
  if (S().component.get() != this) return;
  WriteAlive();
  S().component = engine::Ref<OrvaneCenter>();
  // A restart takes the HTTP queue down with this object, so the answer of a report in flight never
  // comes: its records go back to the front of the queue (the service stores a record sent twice once).
  State& s = S();
  if (s.sendingList) {
    std::vector<JObjectPtr> back = std::move(*s.sendingList);
    back.insert(back.end(), s.logList.begin(), s.logList.end());
    s.logList = std::move(back);
    s.sendingList.reset();
  }
}

}  // namespace game
