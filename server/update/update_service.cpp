/*
 * Answers two HTTP routes from the files under the data root: a POST that tells a client what to
 * download, and a GET that streams one patch file. The check offers a newer full package from
 * main.json first and loads the patch set only when there is none. Its reply carries an address
 * format that leads back to the GET route, which loads the set again as of the requested patch
 * version and serves the entry found there. The handlers keep no state of their own between
 * requests; they share only the options passed to Mount.
 */
#include "server/update/update_service.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/read_file.h"
#include "server/core/service_host.h"
#include "server/core/service_log.h"
#include "server/update/patch_set.h"

namespace server::update {

namespace fs = std::filesystem;

namespace {

// Nine digits, the same bound that File applies by text length before it calls std::stoll.
constexpr int64_t kMaxVersion = 999999999;
constexpr size_t kStreamChunk = 64 * 1024;

// The base of the download address format: the configured address, never the request's Host header
// (a client must not choose where others are sent).
std::string BaseAddress(const ServiceOptions& o) {
  if (!o.baseUrl.empty()) return o.baseUrl;
  std::string host = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;  // IPv6 in brackets
  return o.scheme + "://" + host + ":" + std::to_string(o.port);
}

// The real path of `file` when it is a regular file inside the data root: a link, wherever it sits,
// may point anywhere, and only what lies inside the root is ours to serve.
std::optional<fs::path> RegularFileInside(const fs::path& file, const fs::path& root) {
  std::error_code ec;
  // canonical resolves the links and also fails when the file does not exist, so a missing file
  // ends here as "nothing".
  fs::path real = fs::canonical(file, ec);
  if (ec) return std::nullopt;
  fs::path top = fs::canonical(root, ec);
  if (ec) return std::nullopt;
  // Compares whole path components, not characters: with the root /data, /data/update/x passes and
  // /database/x does not, because "database" differs from "data". Reaching top.end() means that
  // every component of the root was matched.
  if (std::mismatch(top.begin(), top.end(), real.begin(), real.end()).first != top.end()) return std::nullopt;
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

// A newer full package for a client of `version`, from <root>/update/main.json.
std::optional<Json> MainPackage(const fs::path& updateDir, int64_t version, ServiceLog& log) {
  std::optional<std::string> text = platform::ReadFile(updateDir / "main.json");
  if (!text) return std::nullopt;
  try {
    Json main = ParseJson(*text);
    const Json* v = main.Find("Version");
    // The throw lands in the catch below: a malformed main.json is logged and passed over, and the
    // check goes on to the patches.
    if (!main.IsObject() || !v || !v->IsInteger()) throw std::runtime_error("needs an integer \"Version\"");
    // An equal version is not newer: with 13 in main.json a client of 12 gets the package, and a
    // client of 13 goes on to its patches.
    if (v->AsInteger() <= version) return std::nullopt;
    Json p = Json::Object();
    p.Set("Type", Json::Integer(1));
    p.Set("Version", Json::Integer(v->AsInteger()));
    const Json* url = main.Find("URL");
    const Json* info = main.Find("Info");
    p.Set("URL", Json::String(url && url->IsString() ? url->AsString() : ""));
    p.Set("Info", Json::String(info && info->IsString() ? info->AsString() : ""));
    return p;
  } catch (const std::exception& e) {
    log.Error("[update] " + (updateDir / "main.json").string() + " ignored: " + e.what());
    return std::nullopt;
  }
}

void Check(const httplib::Request& req, httplib::Response& res, const ServiceOptions& o) {
  std::optional<Json> form = FormObject(req, res, "P");
  if (!form) return;
  const Json& p = *form;
  const Json* version = p.Find("version");
  if (!version || !version->IsInteger() || version->AsInteger() < 0 || version->AsInteger() > kMaxVersion)
    return ReplyError(res, 400, "\"version\" must be a whole number from 0 to 999999999");
  // Stays -1, a device without an index, when the field is absent.
  int64_t patchVersion = -1;
  if (const Json* pv = p.Find("patchVersion")) {
    if (!pv->IsInteger() || pv->AsInteger() < -1 || pv->AsInteger() > kMaxVersion)
      return ReplyError(res, 400, "\"patchVersion\" must be a whole number from -1 to 999999999");
    patchVersion = pv->AsInteger();
  }
  int64_t v = version->AsInteger();
  fs::path updateDir = o.root / "update";
  Json reply = Json::Object();
  // A full package replaces the patch answer altogether, so a damaged patch set does not matter to
  // a client that gets one.
  if (auto main = MainPackage(updateDir, v, *o.log)) {
    reply.Set("P", std::move(*main));
    return ReplyJson(res, reply.Write());
  }
  std::string error;
  auto set = LoadPatchSet(updateDir / std::to_string(v), -1, &error);
  if (!set) {
    // The detail goes to the log only; the client learns no more than which version is damaged.
    o.log->Error("[update] " + error);
    return ReplyError(res, 500, "the patch set of version " + std::to_string(v) + " is damaged");
  }
  Json patches = Json::Object();
  for (const auto& [name, e] : set->patches) {
    Json entry = Json::Object();
    entry.Set("Version", Json::Integer(e.version));
    entry.Set("Size", Json::Number(e.size));
    entry.Set("MD5", Json::String(e.md5));
    patches.Set(name, std::move(entry));
  }
  // A set at 3 gives Type 2 to a device at 2 and Type 0 to one at 3. Patches lists the whole
  // cumulative set in both cases.
  Json body = Json::Object();
  // A device without an index (-1) holds patch version 0: an empty set has nothing for it.
  body.Set("Type", Json::Integer(set->patchVersion > std::max<int64_t>(patchVersion, 0) ? 2 : 0));
  body.Set("Version", Json::Integer(v));
  body.Set("PatchVersion", Json::Integer(set->patchVersion));
  body.Set("Info", Json::String(set->info));
  // {1} and {0} go out literally, for the receiver to fill in: by the order of the route in Mount,
  // {1} is the patch version and {0} the file name.
  body.Set("URL", Json::String(BaseAddress(o) + "/api/update/file/" + std::to_string(v) + "/{1}/{0}"));
  body.Set("Patches", std::move(patches));
  reply.Set("P", std::move(body));
  ReplyJson(res, reply.Write());
}

void File(const httplib::Request& req, httplib::Response& res, const ServiceOptions& o) {
  std::string vText = req.matches[1], pvText = req.matches[2], name = req.matches[3];
  // The route lets only digits through, so at most nine of them always fit std::stoll.
  if (vText.size() > 9 || pvText.size() > 9) return ReplyError(res, 400, "version out of range");
  if (!IsSafePatchName(name)) return ReplyError(res, 400, "not a patch file name");
  std::string error;
  // Loads the set as it stood at that patch version: if versions 1 and 3 both carry a name, a
  // request for version 2 gets the file of version 1.
  auto set = LoadPatchSet(o.root / "update" / vText, std::stoll(pvText), &error);
  if (!set) {
    o.log->Error("[update] " + error);
    return ReplyError(res, 500, "the patch set of version " + vText + " is damaged");
  }
  auto it = set->patches.find(name);
  if (it == set->patches.end() || it->second.md5.empty())
    return ReplyError(res, 404, "no patch file \"" + name + "\" in patch version " + pvText);
  std::optional<fs::path> real = RegularFileInside(it->second.file, o.root);
  if (!real) {
    o.log->Warn("[update] " + it->second.file.string() + " is not served: not a regular file inside the data root");
    return ReplyError(res, 404, "no patch file \"" + name + "\" in patch version " + pvText);
  }
  // Streamed from the disk a piece at a time: a download holds a small buffer, not the file.
  std::error_code ec;
  // This size becomes the response's length; its error is looked at together with the result of
  // the open below.
  uintmax_t size = fs::file_size(*real, ec);
  struct Stream {
    std::ifstream in;
    std::vector<char> buf = std::vector<char>(kStreamChunk);  // one buffer for the whole download
  };
  // The provider runs after File has returned and has to be copyable, which an ifstream is not;
  // the shared pointer solves both.
  auto stream = std::make_shared<Stream>();
  stream->in.open(*real, std::ios::binary);
  if (ec || !stream->in) return ReplyError(res, 500, "the patch file cannot be read");
  res.status = 200;
  res.set_content_provider(static_cast<size_t>(size), "application/octet-stream",
                           [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                             std::ifstream& in = stream->in;
                             in.seekg(static_cast<std::streamoff>(offset));
                             // Sends at most one chunk a call and is called again with the next
                             // offset: 150000 bytes go out as 65536, 65536 and 18928.
                             in.read(stream->buf.data(), static_cast<std::streamsize>(std::min(length, kStreamChunk)));
                             std::streamsize got = in.gcount();
                             // The file ended before the promised length, so the transfer is
                             // aborted.
                             if (got <= 0) return false;
                             return sink.write(stream->buf.data(), static_cast<size_t>(got));
                           });
}

}  // namespace

void Mount(HttpServer& server, const ServiceOptions& options) {
  // The handlers keep this pointer, so the options must outlive the server's use of them.
  const ServiceOptions* o = &options;
  PostForm(server, "/api/update/check",
           [o](const httplib::Request& req, httplib::Response& res) { Check(req, res, *o); });
  server.Get(R"(/api/update/file/(\d+)/(\d+)/([^/]+))",
             [o](const httplib::Request& req, httplib::Response& res) { File(req, res, *o); });
}

}  // namespace server::update
