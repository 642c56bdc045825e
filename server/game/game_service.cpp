#include "server/game/game_service.h"

#include <fcntl.h>
#include <nettle/hmac.h>
#include <sys/random.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/crypto.h"
#include "platform/read_file.h"
#include "platform/url_encode.h"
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

// Serves both as the first content of the file and as the fallback for an unusable one. LoadConfig
// returns the fallback without checking it, so any edit must keep a whole "hbTime" and a "config"
// object.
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
  std::string secret;  // the key of the devices' feedback keys
  // config.json as last read, and the file's time and size then: it is read again when they change.
  std::mutex configMutex;
  std::optional<Json> config;
  fs::file_time_type configTime;
  uintmax_t configSize = 0;
};

// The secret behind the devices' feedback keys, made once per data root (readable by its owner
// only) so that a key stays valid across restarts.
std::string LoadSecret(const fs::path& file) {
  if (fs::exists(file)) {
    std::optional<std::string> text = platform::ReadFile(file);
    if (!text || text->size() != 64) throw std::runtime_error(file.string() + " is not a key of 64 hex digits");
    return *text;
  }
  uint8_t raw[32];
  size_t got = 0;
  while (got < sizeof raw) {
    ssize_t r = getrandom(raw + got, sizeof raw - got, 0);
    if (r <= 0) throw std::runtime_error("no random bytes from the kernel");
    got += static_cast<size_t>(r);
  }
  std::string secret = platform::HexOf(raw, sizeof raw);
  // Written beside and renamed into place: a full disk leaves no half-written key behind.
  fs::path part = file;
  part += ".part";
  int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  bool ok = fd >= 0 && write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && fsync(fd) == 0;
  if (fd >= 0) ok = close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(part, file, ec);
  if (!ok || ec) {
    fs::remove(part, ec);
    throw std::runtime_error("cannot write " + file.string() + " (is the disk full?)");
  }
  return secret;
}

// What only the device holds besides its id: the answer to its reports hands it over, and reading its
// feedback needs it.
std::string FeedbackKey(const Context& c, const std::string& udid) {
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, c.secret.size(), reinterpret_cast<const uint8_t*>(c.secret.data()));
  hmac_sha256_update(&ctx, udid.size(), reinterpret_cast<const uint8_t*>(udid.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  hmac_sha256_digest(&ctx, sizeof digest, digest);
  return platform::HexOf(digest, 16);
}

bool KeyFits(const Context& c, const std::string& udid, const std::string& key) {
  std::string want = FeedbackKey(c, udid);
  if (key.size() != want.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < want.size(); ++i) diff |= static_cast<unsigned char>(want[i] ^ key[i]);
  return diff == 0;
}

// A reply error that the client reads as the service's error text.
struct ApiError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// JSON null counts as absent. `required` refuses only absence: an empty string still passes, and a
// value of another kind is refused even when the field is optional.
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

// Accepts 5 and 5.0; refuses 5.5, "5" and an absent member.
int64_t Int(const Json& o, const char* name) {
  const Json* v = o.Find(name);
  if (!v || !v->IsInteger()) throw ApiError(std::string("\"") + name + "\" must be a whole number");
  return v->AsInteger();
}

// The configuration file, written with the defaults when absent. A file that does not read as
// {"hbTime": int, "config": {...}} is logged and the defaults serve.
Json ReadConfig(const Context& c) {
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

// config.json, read again only when its time or size changed (it may be edited while we run).
Json LoadConfig(Context& c) {
  std::error_code timeError, sizeError;
  fs::path file = c.dir / "config.json";
  fs::file_time_type time = fs::last_write_time(file, timeError);
  uintmax_t size = fs::file_size(file, sizeError);
  std::lock_guard<std::mutex> lock(c.configMutex);
  if (c.config && !timeError && !sizeError && time == c.configTime && size == c.configSize) return *c.config;
  // Kept under the time and size seen before reading: a change made meanwhile is read next time.
  Json read = ReadConfig(c);
  c.configTime = time;
  c.configSize = size;
  if (timeError || sizeError) {
    c.config.reset();  // no file to compare with (it was just written, or is missing): read again
  } else {
    c.config = read;
  }
  return read;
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
  if (!udid.empty()) reply.Set("feedbackKey", Json::String(FeedbackKey(c, udid)));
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

// The feedback page. The device's messages and our replies show only with its key; the page then
// tells the service (a post of its own) that the replies have been read. Without the key it only
// takes a new message.
std::string FeedbackPage(Context& c, const std::string& appId, const std::string& udid, const std::string& uid,
                         const std::string& key, const std::string& notice) {
  std::string body;
  if (!notice.empty()) body += "<p id=\"notice\">" + Html(notice) + "</p>";
  if (udid.empty()) {
    body += "<p>Open this page from the game to send us a message.</p>";
    return HtmlPage("Feedback", body);
  }
  bool owner = KeyFits(c, udid, key);
  std::vector<FeedbackEntry> entries;
  if (owner) entries = c.store->Feedback(udid);
  if (entries.empty()) body += "<p>Tell us what you think of the game, or what went wrong.</p>";
  bool replies = false;
  for (const auto& e : entries) {
    body += "<div class=\"msg\">" + Html(e.message) + "</div>";
    if (!e.reply.empty()) body += "<div class=\"msg reply\"><small>Reply</small><br>" + Html(e.reply) + "</div>";
    replies = replies || !e.reply.empty();
  }
  body += "<form method=\"post\" action=\"/feedback\">"
          "<input type=\"hidden\" name=\"appId\" value=\"" + Html(appId) + "\">"
          "<input type=\"hidden\" name=\"udid\" value=\"" + Html(udid) + "\">"
          "<input type=\"hidden\" name=\"uid\" value=\"" + Html(uid) + "\">"
          "<input type=\"hidden\" name=\"key\" value=\"" + Html(key) + "\">"
          "<textarea name=\"message\" maxlength=\"4000\" required placeholder=\"Your message\"></textarea>"
          "<button type=\"submit\">Send</button></form>";
  if (replies) {
    // Percent-encoded down to letters, digits and - _ . ~, the values hold nothing a script string
    // or the page could mistake (no quote, bracket or angle bracket is left as it is).
    body += "<script>fetch('/feedback/read',{method:'POST',headers:{'Content-Type':"
            "'application/x-www-form-urlencoded'},body:'udid=" + platform::UrlEncode(udid) +
            "&key=" + platform::UrlEncode(key) + "'});</script>";
  }
  return HtmlPage("Feedback", body);
}

// An absent parameter reads as an empty string and passes, so a required field needs its own test
// for empty.
bool FieldOk(const std::string& v) { return v.size() <= kMaxFieldBytes; }

// Characters of a UTF-8 text, as the page's maxlength counts them (each byte that starts one).
size_t Utf8Chars(const std::string& v) {
  size_t n = 0;
  for (unsigned char ch : v) n += (ch & 0xC0) != 0x80;
  return n;
}

}  // namespace

void Mount(HttpServer& server, const ServiceOptions& options) {
  auto c = std::make_shared<Context>();
  c->options = options;
  c->dir = options.root / "game";
  c->store = std::make_unique<GameStore>(c->dir / "game.db");
  LoadConfig(*c);  // writes the defaults on the first start
  c->secret = LoadSecret(c->dir / "feedback.key");
  PostForm(server, "/api", [c](const httplib::Request& req, httplib::Response& res) { Api(*c, req, res); });
  server.Get("/feedback", [c](const httplib::Request& req, httplib::Response& res) {
    std::string appId = req.get_param_value("appId"), udid = req.get_param_value("udid"),
                uid = req.get_param_value("uid");
    std::string key = req.get_param_value("key");
    if (!FieldOk(appId) || !FieldOk(udid) || !FieldOk(uid) || !FieldOk(key))
      return ReplyError(res, 400, "a field is too long");
    res.set_content(FeedbackPage(*c, appId, udid, uid, key, ""), "text/html; charset=utf-8");
  });
  // The page read the replies: their red point in the game goes out.
  PostForm(server, "/feedback/read", [c](const httplib::Request& req, httplib::Response& res) {
    std::string udid = req.get_param_value("udid"), key = req.get_param_value("key");
    if (!FieldOk(udid) || !KeyFits(*c, udid, key)) return ReplyError(res, 403, "not this device's key");
    c->store->MarkRepliesRead(udid);
    ReplyJson(res, "{}");
  });
  PostForm(server, "/feedback", [c](const httplib::Request& req, httplib::Response& res) {
    std::string appId = req.get_param_value("appId"), udid = req.get_param_value("udid"),
                uid = req.get_param_value("uid"), message = req.get_param_value("message"),
                key = req.get_param_value("key");
    if (!FieldOk(appId) || !FieldOk(udid) || !FieldOk(uid) || !FieldOk(key))
      return ReplyError(res, 400, "a field is too long");
    if (udid.empty()) return ReplyError(res, 400, "the form field \"udid\" is missing");
    if (message.empty() || Utf8Chars(message) > kMaxFeedbackChars)
      return ReplyError(res, 400, "the message must have 1 to 4000 characters");
    c->store->AddFeedback(udid, uid, message, Now());
    res.set_content(FeedbackPage(*c, appId, udid, uid, key, "Thank you, your message was sent."),
                    "text/html; charset=utf-8");
  });
}

}  // namespace server::game
