/*
 * Runs HTTP transfers on libcurl's multi interface without blocking the caller. Start sets up an
 * easy handle, adds it to the client's multi handle and returns a shared transfer object; the
 * transfer then advances only while Poll is called. During Poll, libcurl calls back into OnWrite
 * and OnProgress, which fill that object, and finished handles are closed through Finish. A
 * per-poll byte budget shared by the client's transfers limits how much body data one Poll
 * accepts. Failures to start are reported in the returned transfer, which is then already done.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include "platform/dynamic_library.h"

namespace platform {
namespace {

// libcurl is opened on the first transfer, not at start-up: it brings some thirty libraries of its
// own (TLS, compression, name resolution, directory and authentication protocols) that a run
// without network traffic never needs.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_pause) easy_pause = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  // Bind appends to this string, so a single missing function is enough to make it non-empty and
  // disable the transport.
  std::string error;  // why there is no transport; empty when every entry is bound
};

// The process's libcurl, opened and initialised on first call; logs once when it cannot be used.
const Curl& Transport() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // library is loaded and global_init called a single time.
  static const Curl curl = [] {
    Curl c;
    static DynamicLibrary lib;
    std::string& e = c.error;
    if (lib.Open({"libcurl.so.4", "libcurl.so"}, e)) {
// Expands easy_init to a lookup of "curl_easy_init" stored in c.easy_init. Bind's result can be
// ignored because a failure is recorded in e.
#define AERO_CURL_BIND(name) lib.Bind(c.name, "curl_" #name, e);
      AERO_CURL_BIND(global_init) AERO_CURL_BIND(easy_init) AERO_CURL_BIND(easy_setopt)
      AERO_CURL_BIND(easy_getinfo) AERO_CURL_BIND(easy_pause) AERO_CURL_BIND(easy_cleanup)
      AERO_CURL_BIND(easy_strerror) AERO_CURL_BIND(multi_init) AERO_CURL_BIND(multi_add_handle)
      AERO_CURL_BIND(multi_remove_handle) AERO_CURL_BIND(multi_perform) AERO_CURL_BIND(multi_info_read)
      AERO_CURL_BIND(multi_cleanup) AERO_CURL_BIND(slist_append) AERO_CURL_BIND(slist_free_all)
#undef AERO_CURL_BIND
    }
    // The e.empty() test must come first: it guarantees that global_init is bound before it is
    // called.
    if (e.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "libcurl did not initialise";
    if (!e.empty()) {
      e = "HTTP transport unavailable (" + e + ")";
      ReportProblem("HTTP: " + e + "; every request fails");
    }
    return c;
  }();
  return curl;
}

// Rounds to the nearest millisecond: 1.5 gives 1500, while 0.0004 gives 0. Start leaves the
// timeout option unset for 0, so libcurl's default applies.
long Millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L; }

std::string Escape(const std::string& s) {
  std::string out;
  static const char* kHex = "0123456789ABCDEF";
  // The bytes must be unsigned: a negative char would index kHex out of bounds. The UTF-8 bytes C3
  // A9 become %C3%A9.
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      // Form encoding writes a space as '+', so a literal '+' takes the branch below and becomes
      // %2B.
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// State of one active transfer. libcurl keeps raw pointers to this object and its errorBuffer, so
// it lives behind a unique_ptr, at a fixed address, and must outlive the easy handle.
struct HttpClient::Running {
  HttpClient* owner = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::shared_ptr<HttpTransfer> transfer;
  size_t maxBody = 0;
  bool paused = false;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

float HttpTransfer::downloadProgress() const {
  // A finished transfer reports 1 even if it failed; before that, an unknown total size reports 0.
  if (done_) return 1.f;
  if (dlTotal_ <= 0) return 0.f;
  float p = static_cast<float>(dlNow_) / static_cast<float>(dlTotal_);
  return p < 0 ? 0.f : (p > 1 ? 1.f : p);
}

float HttpTransfer::uploadProgress() const {
  // With nothing to upload, as in a GET, the upload counts as complete.
  if (done_ || ulTotal_ <= 0) return 1.f;
  float p = static_cast<float>(ulNow_) / static_cast<float>(ulTotal_);
  return p < 0 ? 0.f : (p > 1 ? 1.f : p);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  if (!multi_) return;  // never transferred anything
  const Curl& c = Transport();
  // Callers may still hold these transfers, so each is marked done and aborted. The easy handles
  // must leave the multi handle and be closed before it is cleaned up, and before running_ frees
  // the state they point to.
  for (auto& [id, r] : running_) {
    c.multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
    c.easy_cleanup(r->easy);
    c.slist_free_all(r->headers);
    r->transfer->done_ = true;
    r->transfer->error_ = "Aborted";
  }
  running_.clear();
  c.multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string HttpClient::EncodeForm(const std::vector<HttpFormField>& form) {
  std::string body;
  for (const auto& f : form) {
    // Each field adds at least '=', so the body is non-empty from the second field on, even if
    // names are empty. Fields a = "1 2" and b = "x&y" give a=1+2&b=x%26y.
    if (!body.empty()) body += '&';
    body += Escape(f.name);
    body += '=';
    body += Escape(f.value);
  }
  return body;
}

std::shared_ptr<HttpTransfer> HttpClient::Get(const std::string& url, const HttpOptions& options) {
  return Start(url, nullptr, options);
}

std::shared_ptr<HttpTransfer> HttpClient::PostForm(const std::string& url, const std::vector<HttpFormField>& form,
                                                   const HttpOptions& options) {
  std::string body = EncodeForm(form);
  // The pointer is non-null even for an empty form, so the request is still a POST; Get passes
  // null.
  return Start(url, &body, options);
}

std::shared_ptr<HttpTransfer> HttpClient::Start(const std::string& url, const std::string* postBody,
                                                const HttpOptions& options) {
  auto transfer = std::shared_ptr<HttpTransfer>(new HttpTransfer());
  transfer->id_ = nextId_++;
  transfer->url_ = url;
  const Curl& c = Transport();
  if (!c.error.empty()) {
    transfer->done_ = true;
    transfer->error_ = c.error;
    return transfer;
  }
  // Created by the first request that needs it; Poll and the destructor take a null multi_ to mean
  // there is nothing to do.
  if (!multi_) multi_ = c.multi_init();
  CURL* easy = multi_ ? c.easy_init() : nullptr;
  if (!easy) {
    transfer->done_ = true;
    transfer->error_ = "HTTP transport unavailable";
    return transfer;
  }
  auto r = std::make_unique<Running>();
  r->owner = this;
  r->easy = easy;
  r->transfer = transfer;
  r->maxBody = options.maxBodyBytes;

  c.easy_setopt(easy, CURLOPT_URL, url.c_str());
  c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have their own protocol list, so both are set to keep a redirect from leaving HTTP
  // and HTTPS.
  c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  c.easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
  c.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  c.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) c.easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
  c.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  c.easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorBuffer);
  c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnWrite);
  c.easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  // libcurl calls the progress function only when NOPROGRESS is 0.
  c.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  c.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnProgress);
  c.easy_setopt(easy, CURLOPT_XFERINFODATA, r.get());
  // Lets Poll get back from a finished easy handle to its Running.
  c.easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  if (long ms = Millis(options.timeoutSeconds)) c.easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
  if (long ms = Millis(options.connectTimeoutSeconds)) c.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
  for (const auto& h : options.headers) r->headers = c.slist_append(r->headers, h.c_str());
  if (r->headers) c.easy_setopt(easy, CURLOPT_HTTPHEADER, r->headers);
  if (postBody) {
    // The size must be set before COPYPOSTFIELDS, which uses it to decide how many bytes to copy.
    // The copy is needed because PostForm's body is gone before the transfer runs.
    c.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    c.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }

  // On failure the easy handle is closed here, before r goes out of scope and frees the buffer it
  // refers to.
  if (c.multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    c.easy_cleanup(easy);
    c.slist_free_all(r->headers);
    transfer->done_ = true;
    transfer->error_ = "HTTP transport unavailable";
    return transfer;
  }
  running_.emplace(transfer->id_, std::move(r));
  return transfer;
}

size_t HttpClient::OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Running*>(user);
  size_t n = size * count;
  if (r->owner->budgetLeft_ == 0) {
    // This poll's share is used up: the data stays with the transport until the next poll.
    r->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  // A maxBody of 0 means no limit. With a limit of 1000 and 900 bytes stored, a chunk of 100 is
  // accepted and one of 101 refused.
  if (r->maxBody && r->transfer->body_.size() + n > r->maxBody) {
    r->tooLarge = true;
    // Returning fewer bytes than offered makes libcurl fail the transfer; tooLarge lets Poll give
    // the real reason.
    return 0;
  }
  r->transfer->body_.append(data, n);
  // A chunk is taken whole while any budget remains, so a poll can exceed its budget by part of a
  // chunk: with 10 left, 100 bytes are stored and the budget drops to 0, not below.
  r->owner->budgetLeft_ = n >= r->owner->budgetLeft_ ? 0 : r->owner->budgetLeft_ - n;
  return n;
}

int HttpClient::OnProgress(void* user, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow) {
  auto* r = static_cast<Running*>(user);
  r->transfer->dlTotal_ = dlTotal;
  r->transfer->dlNow_ = dlNow;
  r->transfer->ulTotal_ = ulTotal;
  r->transfer->ulNow_ = ulNow;
  // Any non-zero result would abort the transfer.
  return 0;
}

// Releases the libcurl side and publishes the result, but leaves the entry in running_; the caller
// must erase it afterwards.
void HttpClient::Finish(Running& r, std::string error) {
  const Curl& c = Transport();
  c.multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
  c.easy_cleanup(r.easy);
  c.slist_free_all(r.headers);
  r.easy = nullptr;
  r.headers = nullptr;
  r.transfer->done_ = true;
  r.transfer->error_ = std::move(error);
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
  if (!transfer) return;
  auto it = running_.find(transfer->id_);
  // A transfer that already finished or never started is not in the map, so its result stays as it
  // was.
  if (it == running_.end()) return;
  Finish(*it->second, "Aborted");
  running_.erase(it);
}

void HttpClient::Poll() {
  if (!multi_ || running_.empty()) return;
  const Curl& c = Transport();
  budgetLeft_ = pollBudget_;
  // Transfers paused by last poll's budget take their turn first.
  for (auto& [id, r] : running_) {
    if (r->paused && budgetLeft_ > 0) {
      // Cleared before resuming, because easy_pause may deliver the held data at once and OnWrite
      // may set the flag again.
      r->paused = false;
      c.easy_pause(r->easy, CURLPAUSE_CONT);
    }
  }
  int still = 0;
  c.multi_perform(static_cast<CURLM*>(multi_), &still);
  int left = 0;
  while (CURLMsg* msg = c.multi_info_read(static_cast<CURLM*>(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Running* r = nullptr;
    c.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    if (!r) continue;
    // Copied now because msg is no longer valid once Finish removes the handle.
    CURLcode code = msg->data.result;
    long status = 0;
    c.easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
    r->transfer->status_ = status;
    std::string error;
    // Tested first, since the refused chunk also shows up as a write error in code.
    if (r->tooLarge) {
      error = "Response too large";
    } else if (code != CURLE_OK) {
      error = r->errorBuffer[0] ? std::string(r->errorBuffer) : std::string(c.easy_strerror(code));
    } else if (status < 200 || status >= 300) {
      // The status and any body received stay in the transfer, so callers can still read the
      // server's error page.
      error = "HTTP " + std::to_string(status);
    }
    // Saved in a local because erasing the entry destroys r.
    uint64_t id = r->transfer->id_;
    Finish(*r, std::move(error));
    running_.erase(id);
  }
}

}  // namespace platform
