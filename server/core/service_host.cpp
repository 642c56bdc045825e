#include "server/core/service_host.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/json/json_exception.h"
#include "platform/json/json_writer.h"
#include "server/core/service_log.h"

namespace server {

namespace {

// The library gives every connection a thread of its pool for as long as it stays open, idle or
// slow. A fixed pool of a few threads is then held by as many slow clients; this one grows a thread
// whenever every thread is busy (up to `max`) and lets threads beyond `min` go after a while idle.
class GrowingPool final : public httplib::TaskQueue {
 public:
  GrowingPool(size_t min, size_t max) : min_(min), max_(max) {}
  ~GrowingPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(fn));
    if (idle_ < jobs_.size() && threads_ < max_) {
      try {
        std::thread([this] { Work(); }).detach();
        ++threads_;
        return;
      } catch (const std::system_error&) {
        // No thread to be had (a small address space, a process limit): the job waits for one of
        // the threads there are.
      }
    }
    wake_.notify_one();
  }

  void shutdown() override {
    std::unique_lock<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    gone_.wait(lock, [this] { return threads_ == 0; });
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      bool timedOut = !wake_.wait_for(lock, kIdleLife, [this] { return !jobs_.empty() || stopping_; });
      --idle_;
      if (jobs_.empty() && (stopping_ || (timedOut && threads_ > min_))) break;
      if (jobs_.empty()) continue;
      std::function<void()> fn = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      fn();
      lock.lock();
    }
    // The last touch of the pool: shutdown() returns only once it holds the lock again.
    --threads_;
    gone_.notify_all();
  }

  static constexpr std::chrono::seconds kIdleLife{30};
  const size_t min_, max_;
  std::mutex mutex_;
  std::condition_variable wake_, gone_;
  std::deque<std::function<void()>> jobs_;
  size_t threads_ = 0, idle_ = 0;
  bool stopping_ = false;
};

}  // namespace

std::unique_ptr<httplib::Server> MakeHttpServer(const std::string& certFile, const std::string& keyFile,
                                                std::string* error) {
  if (certFile.empty() && keyFile.empty()) return std::make_unique<httplib::Server>();
  auto tls = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
  if (!tls->is_valid()) {
    if (error) *error = "cannot load the certificate " + certFile + " with the key " + keyFile;
    return nullptr;
  }
  return tls;
}

bool WidenListenBacklog(int port) {
  // The library listens with a queue of five connections: a burst of new clients beyond what its
  // accept loop takes at once has its connection attempts dropped and retried a second later. The
  // listening socket is found among our descriptors and given the system's longest queue.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = std::atoi(entry.path().filename().c_str());
    int listening = 0;
    socklen_t size = sizeof listening;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      continue;
    int bound = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                : -1;
    if (bound == port) return ::listen(fd, SOMAXCONN) == 0;
  }
  return false;
}

void ReplyError(httplib::Response& res, int status, const std::string& message) {
  platform::JsonWriter w;
  w.WriteObjectStart();
  w.WritePropertyName("E");
  w.Write(message);
  w.WriteObjectEnd();
  res.status = status;
  res.set_content(w.ToString(), "application/json");
}

void ReplyJson(httplib::Response& res, const std::string& json) {
  res.status = 200;
  res.set_content(json, "application/json");
}

std::optional<Json> FormObject(const httplib::Request& req, httplib::Response& res, const std::string& field) {
  if (!req.has_param(field)) {
    ReplyError(res, 400, "the form field \"" + field + "\" is missing");
    return std::nullopt;
  }
  Json value;
  try {
    value = ParseJson(req.get_param_value(field));
  } catch (const platform::JsonException& e) {
    ReplyError(res, 400, "\"" + field + "\" is not JSON: " + e.what());
    return std::nullopt;
  }
  if (!value.IsObject()) {
    ReplyError(res, 400, "\"" + field + "\" must be a JSON object");
    return std::nullopt;
  }
  return value;
}

void PostForm(httplib::Server& server, const std::string& pattern, httplib::Server::Handler handler) {
  server.Post(pattern, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res,
                                                       const httplib::ContentReader& reader) {
    if (req.is_multipart_form_data())
      return ReplyError(res, 415, "send the form as application/x-www-form-urlencoded");
    httplib::Request form = req;
    bool tooLarge = false;
    // The server's payload limit (kMaxBodyBytes) already answers 413 to a larger Content-Length;
    // this guards a chunked body, which has none.
    bool read = reader([&](const char* data, size_t size) {
      if (form.body.size() + size > kMaxBodyBytes) {
        tooLarge = true;
        return false;
      }
      form.body.append(data, size);
      return true;
    });
    if (tooLarge || res.status == 413) return ReplyError(res, 413, "request body too large");
    if (!read) return ReplyError(res, 400, "the request body did not arrive whole");
    const std::string type = req.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) == 0)
      httplib::detail::parse_query_text(form.body, form.params);
    handler(form, res);
  });
}

void ApplyHouseRules(httplib::Server& server, ServiceLog& log) {
  server.new_task_queue = [] { return new GrowingPool(kMinWorkers, kMaxWorkers); };
  server.set_payload_max_length(kMaxBodyBytes);
  server.set_tcp_nodelay(true);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(30, 0);
  server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
    if (req.method.empty() || req.path.empty()) {
      // The request line did not parse: someone speaks something other than HTTP to us.
      log.Warn((req.remote_addr.empty() ? std::string("a client") : req.remote_addr) +
               " sent a malformed request line, answered " + std::to_string(res.status));
      return;
    }
    log.Info(req.remote_addr + " " + req.method + " " + req.path + " " + std::to_string(res.status) + " " +
             std::to_string(res.body.empty() ? res.content_length_ : res.body.size()) + " B");
  });
  // A Content-Length that is no number (negative, say) or far over the limit is answered before the
  // library waits for a body that will never come. A body a little over the limit is read and
  // dropped by the library before its 413, so that a client still sending it gets the reply.
  server.set_pre_routing_handler([&log](const httplib::Request& req, httplib::Response& res) {
    if (!req.has_header("Content-Length")) return httplib::Server::HandlerResponse::Unhandled;
    const std::string length = req.get_header_value("Content-Length");
    bool digits = !length.empty() && length.size() <= 18 &&
                  length.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || req.get_header_value_count("Content-Length") > 1) {
      log.Warn(req.remote_addr + " " + req.method + " " + req.path + ": a bad Content-Length, answered 400");
      ReplyError(res, 400, "a bad Content-Length");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (std::stoull(length) > 16 * kMaxBodyBytes) {
      ReplyError(res, 413, "request body too large");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Every reply: no type guessing, never inside another site's frame, no address in a Referer.
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
    res.set_header("Referrer-Policy", "no-referrer");
  });
  server.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;  // the route wrote its own error reply
    switch (res.status) {
      case 404: ReplyError(res, 404, "no such address: " + req.path); break;
      case 405: ReplyError(res, 405, "method not allowed"); break;
      case 413: ReplyError(res, 413, "request body too large"); break;
      case 400: ReplyError(res, 400, "bad request"); break;
      default: ReplyError(res, res.status, "request failed (HTTP " + std::to_string(res.status) + ")"); break;
    }
  });
  server.set_exception_handler([&log](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    log.Error("handler failed for " + req.method + " " + req.path + ": " + what);
    ReplyError(res, 500, "internal error");
  });
}

}  // namespace server
