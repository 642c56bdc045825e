// The per-frame HTTP queue: GET and form POST requests whose replies are delivered on the main thread
// from the frame loop, with a time-out measured in real time.
//
//   HttpManager::Ins()->SimpleGet(url, [](std::optional<std::string> error, game::HttpResponse& r) {
//     if (!error) use(r.body);
//   });
//
// `onResponse` is called exactly once: with no error on success, with the transport's error text, or
// with "TimeOut" when the request ran longer than its time-out (above 0; 0 or less means none).
// After that check, every frame, the progress callback (when given) gets the request's progress.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "platform/http/http_client.h"

namespace game {

struct HttpResponse {
  std::string url;
  long status = 0;   // 0 when no reply arrived
  std::string body;  // the reply's bytes
};

class HttpManager : public engine::Component {
 public:
  using ResponseCallback = std::function<void(std::optional<std::string> error, HttpResponse& response)>;
  using ProgressCallback = std::function<void(float progress)>;
  using Form = std::vector<platform::HttpFormField>;

  static constexpr float kDefaultTimeout = 20.f;

  // The queue, made on first use on a persistent object "HttpManager(Auto)".
  static HttpManager* Ins();
  // The live queue or null, without making one.
  static HttpManager* Current() { return ins_; }

  void SimplePost(const std::string& url, const Form& form, ResponseCallback onResponse,
                  ProgressCallback onProgress = {});
  void SimpleGet(const std::string& url, ResponseCallback onResponse, ProgressCallback onProgress = {});
  void Post(const std::string& url, const Form& form, float timeoutSeconds, ResponseCallback onResponse,
            ProgressCallback onProgress = {});
  void Get(const std::string& url, float timeoutSeconds, ResponseCallback onResponse,
           ProgressCallback onProgress = {});
  // A download with no overall limit that fails with "TimeOut" once nothing has arrived for
  // `idleSeconds` (a slow transfer goes on as long as bytes keep coming).
  void GetUnlessIdle(const std::string& url, float idleSeconds, ResponseCallback onResponse,
                     ProgressCallback onProgress = {});

  size_t pendingCount() const { return pending_.size(); }
  platform::HttpClient& client() { return client_; }

  std::string TypeName() const override { return "HttpManager"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Request {
    std::shared_ptr<platform::HttpTransfer> transfer;
    bool post = false;
    double startTime = 0;
    float timeout = 0;
    float idleTimeout = 0;
    int64_t lastBytes = -1;
    double lastActivity = 0;
    ResponseCallback onResponse;
    ProgressCallback onProgress;
  };
  void Add(std::shared_ptr<platform::HttpTransfer> transfer, bool post, float timeout, ResponseCallback onResponse,
           ProgressCallback onProgress);

  static inline HttpManager* ins_ = nullptr;
  platform::HttpClient client_;
  std::vector<Request> pending_;
};

}  // namespace game
