/*
 * Runs HTTP requests side by side and reports on them from the component's Update. The request
 * methods start a transfer on client_ and pass it to Add, which appends a record to pending_. Each
 * Update polls the client, checks every record for completion, its overall limit or its idle
 * limit, calls the handlers, and keeps the record only while it has no answer.
 */
#include "game/core/http_manager.h"

#include <exception>

#include "engine/log.h"
#include "engine/time.h"

namespace game {

HttpManager* HttpManager::Ins() {
  // A manager already being destroyed is not handed out again; a new one is made. Awake is what
  // records the new one in ins_.
  if (ins_ && ins_->IsAlive() && !ins_->IsDestroying()) return ins_;
  engine::GameObject* go = engine::GameObject::Create("HttpManager(Auto)");
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<HttpManager>();
}

void HttpManager::Awake() { ins_ = this; }

void HttpManager::OnDestroy() {
  // Ins() can make a successor while this one is being destroyed, so ins_ is cleared only if it
  // still points here.
  if (ins_ == this) ins_ = nullptr;
  // Requests still waiting get no reply: their owners are gone with the restart that destroys us.
  for (auto& r : pending_) client_.Cancel(r.transfer);
  pending_.clear();
}

void HttpManager::SimplePost(const std::string& url, const Form& form, ResponseCallback onResponse,
                             ProgressCallback onProgress) {
  Post(url, form, kDefaultTimeout, std::move(onResponse), std::move(onProgress));
}

void HttpManager::SimpleGet(const std::string& url, ResponseCallback onResponse, ProgressCallback onProgress) {
  Get(url, kDefaultTimeout, std::move(onResponse), std::move(onProgress));
}

void HttpManager::Post(const std::string& url, const Form& form, float timeoutSeconds, ResponseCallback onResponse,
                       ProgressCallback onProgress) {
  Add(client_.PostForm(url, form), true, timeoutSeconds, std::move(onResponse), std::move(onProgress));
}

void HttpManager::Get(const std::string& url, float timeoutSeconds, ResponseCallback onResponse,
                      ProgressCallback onProgress) {
  Add(client_.Get(url), false, timeoutSeconds, std::move(onResponse), std::move(onProgress));
}

void HttpManager::GetUnlessIdle(const std::string& url, float idleSeconds, ResponseCallback onResponse,
                                ProgressCallback onProgress) {
  Add(client_.Get(url), false, 0, std::move(onResponse), std::move(onProgress));
  // Relies on Add having just appended this request at the back. The 0 passed as the overall limit
  // leaves only the idle check active.
  pending_.back().idleTimeout = idleSeconds;
}

void HttpManager::Add(std::shared_ptr<platform::HttpTransfer> transfer, bool post, float timeout,
                      ResponseCallback onResponse, ProgressCallback onProgress) {
  Request r;
  r.transfer = std::move(transfer);
  r.post = post;
  r.startTime = engine::Time::realtimeSinceStartup();
  r.timeout = timeout;
  // Counting from the start lets the idle limit cover the wait for the first byte too.
  r.lastActivity = r.startTime;
  r.onResponse = std::move(onResponse);
  r.onProgress = std::move(onProgress);
  pending_.push_back(std::move(r));
}

void HttpManager::Update() {
  // Polling first lets a transfer that finishes now be answered in this same frame.
  client_.Poll();
  if (pending_.empty()) return;
  double now = engine::Time::realtimeSinceStartup();
  // Callbacks may queue new requests: examine the ones present at the start of this frame.
  std::vector<Request> current;
  // Pushing into the vector being walked could reallocate it and break the loop's references.
  // While the loop runs, pending_ holds only what the handlers add, and so does pendingCount().
  current.swap(pending_);
  std::vector<Request> keep;
  for (auto& r : current) {
    const platform::HttpTransfer& t = *r.transfer;
    float progress = r.post ? t.uploadProgress() : t.downloadProgress();
    std::optional<std::string> error;
    bool answer = false;
    // Completion is tested before the limits, so a transfer that finishes just as its time runs
    // out still counts as finished.
    if (t.done()) {
      answer = true;
      if (!t.error().empty()) error = t.error();
    } else if (r.timeout > 0 && now - r.startTime > r.timeout) {
      client_.Cancel(r.transfer);
      answer = true;
      error = "TimeOut";
    } else if (r.idleTimeout > 0) {
      // Any change in the byte count restarts the idle clock. With a limit of 10 s, a count last
      // changed at 3 s fails just after 13 s, but another byte at 12 s extends that to 22 s.
      // lastBytes starts at -1, so the first check registers a change even at 0 bytes.
      if (int64_t bytes = t.bytesReceived(); bytes != r.lastBytes) {
        r.lastBytes = bytes;
        r.lastActivity = now;
      } else if (now - r.lastActivity > r.idleTimeout) {
        client_.Cancel(r.transfer);
        answer = true;
        error = "TimeOut";
      }
    }
    if (answer && r.onResponse) {
      HttpResponse response{r.transfer->url(), r.transfer->status(), r.transfer->TakeBody()};
      // An exception must not leave this loop: the requests still in `current` are no longer in
      // pending_ and would be lost.
      try {
        r.onResponse(error, response);
      } catch (const std::exception& e) {
        engine::Log::Error("HttpManager: response handler failed for " + response.url + ": " + e.what());
      }
    }
    // Also runs in the frame that answers the request, after onResponse, with the progress read
    // before it.
    if (r.onProgress) {
      try {
        r.onProgress(progress);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("HttpManager: progress handler failed: ") + e.what());
      }
    }
    if (!answer) keep.push_back(std::move(r));
  }
  // Requests queued by the callbacks follow the ones still running.
  for (auto& r : pending_) keep.push_back(std::move(r));
  pending_.swap(keep);
}

}  // namespace game
