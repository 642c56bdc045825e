#include "server/game/game_service.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/read_file.h"
#include "server/core/html.h"
#include "server/core/service_host.h"
#include "server/core/service_log.h"
#include "server/game/game_store.h"

namespace server::game {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxRecordsPerReport = 1000;
constexpr size_t kMaxFieldBytes = 256;
constexpr size_t kMaxFeedbackChars = 4000;  // the page's textarea allows as many

const char* kDefaultConfig = R"({
	"hbTime": 60,
	"config": {
		"SupportFeedback": true,
		"SupportUserCenter": true,
		"SupportQRCode": false,
		"share_url": "",
		"ChannelAd": {
			"merge": 3,
			"openBox": 2
		}
	}
}
)";

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct Context {
  ServiceOptions options;
  fs::path dir;
  std::unique_ptr<GameStore> store;
};

// A reply error that the client reads as the service's error text.
struct ApiError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Str(const Json& o, const char* name, bool required = false) {
  const Json* v = o.Find(name);
  if (!v || v->kind() == Json::Kind::Null) {
    if (required) throw ApiError(std::string("\"") + name + "\" is missing");
    return {};
  }
  if (!v->IsString()) throw ApiError(std::string("\"") + name + "\" must be a string");
  if (v->AsString().size() > kMaxFieldBytes) throw ApiError(std::string("\"") + name + "\" is too long");
  return v->AsString();
}

int64_t Int(const Json& o, const char* name) {
  const Json* v = o.Find(name);
  if (!v || !v->IsInteger()) throw ApiError(std::string("\"") + name + "\" must be a whole number");
  return v->AsInteger();
}

// The configuration file, written with the defaults when absent. A file that does not read as
// {"hbTime": int, "config": {...}} is logged and the defaults serve.
Json LoadConfig(const Context& c) {
  fs::path file = c.dir / "config.json";
  std::optional<std::string> read = platform::ReadFile(file);
  std::string text = read.value_or("");
  if (!read && !fs::exists(file)) {
    std::ofstream(file, std::ios::binary) << kDefaultConfig;
    text = kDefaultConfig;
  }
  try {
    Json j = ParseJson(text);
    const Json* hb = j.Find("hbTime");
    const Json* config = j.Find("config");
    if (!j.IsObject() || !hb || !hb->IsInteger() || !config || !config->IsObject())
      throw std::runtime_error("needs {\"hbTime\": whole number, \"config\": {...}}");
    return j;
  } catch (const std::exception& e) {
    c.options.log->Error("[game] " + file.string() + " ignored: " + e.what());
    return ParseJson(kDefaultConfig);
  }
}

Json Report(Context& c, const Json& p) {
  const Json* logs = p.Find("logs");
  if (!logs || logs->kind() != Json::Kind::Array) throw ApiError("\"logs\" must be an array");
  if (logs->items().size() > kMaxRecordsPerReport) throw ApiError("too many records in one report");
  Int(p, "time");
  bool hasOpen = false;
  std::vector<StoredRecord> records;
  // A record that does not fit is refused on its own (named by its index in the answer); the others
  // of the report are stored.
  Json refused = Json::Array();
  for (size_t i = 0; i < logs->items().size(); ++i) {
    const Json& r = logs->items()[i];
    try {
      if (!r.IsObject()) throw ApiError("every record must be an object");
      StoredRecord s;
      s.type = Str(r, "type", true);
      if (s.type != "open" && s.type != "close" && s.type != "login" && s.type != "valid")
        throw ApiError("unknown record type \"" + s.type + "\"");
      s.sid = Str(r, "sid", true);
      s.time = Int(r, "time");
      s.uid = Str(r, "uid");
      s.name = Str(r, "name");
      s.body = r.Write();
      hasOpen = hasOpen || s.type == "open";
      records.push_back(std::move(s));
    } catch (const ApiError& e) {
      c.options.log->Info("[game] report: record " + std::to_string(i) + " refused: " + e.what());
      refused.Push(Json::Integer(static_cast<int64_t>(i)));
    }
  }
  std::string appId, udid;
  if (hasOpen) {
    appId = Str(p, "appId", true);
    udid = Str(p, "udid", true);
    Str(p, "pkgType");
    Str(p, "pkgVersion");
  } else {
    appId = Str(p, "appId");
    udid = Str(p, "udid");
  }
  for (StoredRecord& r : records) r.udid = udid;
  int added = c.store->AddRecords(records, appId, Now());
  c.options.log->Info("[game] report: " + std::to_string(records.size()) + " records, " + std::to_string(added) +
                      " new");
  Json config = LoadConfig(c);
  Json reply = Json::Object();
  reply.Set("hbTime", *config.Find("hbTime"));
  reply.Set("config", *config.Find("config"));
  if (!refused.items().empty()) reply.Set("refused", std::move(refused));
  return reply;
}

void Api(Context& c, const httplib::Request& req, httplib::Response& res) {
  if (!req.has_param("A")) return ReplyError(res, 400, "the form field \"A\" is missing");
  std::optional<Json> form = FormObject(req, res, "P");
  if (!form) return;
  const Json& p = *form;
  const std::string api = req.get_param_value("A");
  Json payload;
  try {
    if (api == "Client.Report") {
      payload = Report(c, p);
    } else if (api == "Client.Alive") {
      payload = Json::Bool(c.store->Alive(Str(p, "sessionId", true), Now()));
    } else if (api == "Feedback.RedPoint") {
      payload = Json::Bool(c.store->HasUnreadReply(Str(p, "udid", true)));
    } else {
      return ReplyError(res, 200, "unknown API \"" + api.substr(0, kMaxFieldBytes) + "\"");
    }
  } catch (const ApiError& e) {
    // An answer of the API: the client reads "E" as the service's error text (and drops the report).
    return ReplyError(res, 200, e.what());
  }
  Json reply = Json::Object();
  reply.Set("P", std::move(payload));
  ReplyJson(res, reply.Write());
}

std::string FeedbackPage(Context& c, const std::string& appId, const std::string& udid, const std::string& uid,
                         const std::string& notice) {
  std::string body;
  if (!notice.empty()) body += "<p id=\"notice\">" + Html(notice) + "</p>";
  if (udid.empty()) {
    body += "<p>Open this page from the game to send us a message.</p>";
    return HtmlPage("Feedback", body);
  }
  auto entries = c.store->Feedback(udid);
  if (entries.empty()) body += "<p>Tell us what you think of the game, or what went wrong.</p>";
  for (const auto& e : entries) {
    body += "<div class=\"msg\">" + Html(e.message) + "</div>";
    if (!e.reply.empty()) body += "<div class=\"msg reply\"><small>Reply</small><br>" + Html(e.reply) + "</div>";
  }
  body += "<form method=\"post\" action=\"/feedback\">"
          "<input type=\"hidden\" name=\"appId\" value=\"" + Html(appId) + "\">"
          "<input type=\"hidden\" name=\"udid\" value=\"" + Html(udid) + "\">"
          "<input type=\"hidden\" name=\"uid\" value=\"" + Html(uid) + "\">"
          "<textarea name=\"message\" maxlength=\"4000\" required placeholder=\"Your message\"></textarea>"
          "<button type=\"submit\">Send</button></form>";
  return HtmlPage("Feedback", body);
}

bool FieldOk(const std::string& v) { return v.size() <= kMaxFieldBytes; }

// Characters of a UTF-8 text, as the page's maxlength counts them (each byte that starts one).
size_t Utf8Chars(const std::string& v) {
  size_t n = 0;
  for (unsigned char ch : v) n += (ch & 0xC0) != 0x80;
  return n;
}

}  // namespace

void Mount(httplib::Server& server, const ServiceOptions& options) {
  auto c = std::make_shared<Context>();
  c->options = options;
  c->dir = options.root / "game";
  c->store = std::make_unique<GameStore>(c->dir / "game.db");
  LoadConfig(*c);  // writes the defaults on the first start
  PostForm(server, "/api", [c](const httplib::Request& req, httplib::Response& res) { Api(*c, req, res); });
  server.Get("/feedback", [c](const httplib::Request& req, httplib::Response& res) {
    std::string appId = req.get_param_value("appId"), udid = req.get_param_value("udid"),
                uid = req.get_param_value("uid");
    if (!FieldOk(appId) || !FieldOk(udid) || !FieldOk(uid)) return ReplyError(res, 400, "a field is too long");
    res.set_content(FeedbackPage(*c, appId, udid, uid, ""), "text/html; charset=utf-8");
  });
  PostForm(server, "/feedback", [c](const httplib::Request& req, httplib::Response& res) {
    std::string appId = req.get_param_value("appId"), udid = req.get_param_value("udid"),
                uid = req.get_param_value("uid"), message = req.get_param_value("message");
    if (!FieldOk(appId) || !FieldOk(udid) || !FieldOk(uid)) return ReplyError(res, 400, "a field is too long");
    if (udid.empty()) return ReplyError(res, 400, "the form field \"udid\" is missing");
    if (message.empty() || Utf8Chars(message) > kMaxFeedbackChars)
      return ReplyError(res, 400, "the message must have 1 to 4000 characters");
    c->store->AddFeedback(udid, uid, message, Now());
    res.set_content(FeedbackPage(*c, appId, udid, uid, "Thank you, your message was sent."),
                    "text/html; charset=utf-8");
  });
}

}  // namespace server::game
