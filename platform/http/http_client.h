// HTTP(S) transfers over libcurl's multi interface, driven by Poll() from the caller's loop (once a
// frame in the game): no threads of ours, no signals, certificate checks on, bounded work per poll.
// libcurl is loaded with the first transfer; when it cannot be, that is logged once and every transfer
// ends at once with an error "HTTP transport unavailable (<why>)".
//
//   platform::HttpClient client;
//   auto t = client.Get("https://example.invalid/avatar.png");
//   ... every frame: client.Poll(); if (t->done()) use t->error(), t->body() ...
//
// A transfer ends either with an empty error (a 2xx reply; body() holds the reply) or with an error
// text: the transport's own message ("Couldn't connect to server"), or "HTTP <status>" for a reply
// outside 2xx (body() still holds what the server sent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpFormField {
  std::string name;
  std::string value;
};

struct HttpOptions {
  // Whole-transfer limit enforced by the transport; 0: none (callers usually keep their own clock).
  double timeoutSeconds = 0;
  // Limit for establishing the connection; 0: the transport's default (300 s).
  double connectTimeoutSeconds = 0;
  // Extra request headers ("Name: value").
  std::vector<std::string> headers;
  // A reply body larger than this fails with "Response too large"; 0: no limit.
  size_t maxBodyBytes = 0;
  // Redirects followed (http and https only).
  long maxRedirects = 5;
  // A PEM file of certificate authorities trusted instead of the system's (a private CA of a
  // development server); certificates and host names are checked either way.
  std::string caFile;
};

class HttpClient;

// The state of one transfer; read it on the thread that polls.
class HttpTransfer {
 public:
  uint64_t id() const { return id_; }
  const std::string& url() const { return url_; }
  bool done() const { return done_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  std::string TakeBody() { return std::move(body_); }
  // 0..1: received bytes of the announced length (0 while unknown, 1 once done).
  float downloadProgress() const;
  // 0..1: sent bytes of the request body (1 once sent or when there is none).
  float uploadProgress() const;
  int64_t bytesReceived() const { return static_cast<int64_t>(body_.size()); }

 private:
  friend class HttpClient;
  uint64_t id_ = 0;
  std::string url_;
  bool done_ = false;
  std::string error_;
  long status_ = 0;
  std::string body_;
  int64_t dlNow_ = 0, dlTotal_ = 0, ulNow_ = 0, ulTotal_ = 0;
};

class HttpClient {
 public:
  // Bytes accepted from the network per Poll() across all transfers (further data waits in the
  // socket for the next poll).
  static constexpr size_t kDefaultPollBudget = 256 * 1024;

  HttpClient();
  ~HttpClient();  // cancels whatever is still running
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpTransfer> Get(const std::string& url, const HttpOptions& options = {});
  // A form POST (application/x-www-form-urlencoded; names and values are percent-encoded).
  std::shared_ptr<HttpTransfer> PostForm(const std::string& url, const std::vector<HttpFormField>& form,
                                         const HttpOptions& options = {});
  // Stops a running transfer; it ends as done with the error "Aborted". Nothing for finished ones.
  void Cancel(const std::shared_ptr<HttpTransfer>& transfer);

  // Moves every transfer forward once: one pass of the transport, then the finished ones are marked.
  void Poll();
  size_t runningCount() const { return running_.size(); }

  void SetPollBudget(size_t bytes) { pollBudget_ = bytes == 0 ? 1 : bytes; }

  // The form body as sent: name=value pairs joined by '&', percent-encoded.
  static std::string EncodeForm(const std::vector<HttpFormField>& form);

 private:
  struct Running;
  std::shared_ptr<HttpTransfer> Start(const std::string& url, const std::string* postBody,
                                      const HttpOptions& options);
  void Finish(Running& r, std::string error);
  static size_t OnWrite(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, int64_t dlTotal, int64_t dlNow, int64_t ulTotal, int64_t ulNow);

  void* multi_ = nullptr;
  uint64_t nextId_ = 1;
  size_t pollBudget_ = kDefaultPollBudget;
  size_t budgetLeft_ = 0;
  std::map<uint64_t, std::unique_ptr<Running>> running_;
};

}  // namespace platform
