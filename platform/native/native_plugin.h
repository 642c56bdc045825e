// The native plug-in as the game's bridge reaches it: methods called by name with string, integer
// and boolean arguments (callback ids among them), answers and events coming back as JSON text to
// the callback proxy the game registered. A device's plug-in answers on its own thread; every
// implementation here hands its answers over to the main thread, where Pump delivers them.
//
//   NativePlugin::Ins()->SetCallback(proxy);                  // "setCallback"
//   NativePlugin::Ins()->Call("init", {int32_t(1)});          // the answer arrives at proxy->onCallback(1, ...)
//   bool ready = NativePlugin::Ins()->Call("isVideoAdsReady", {std::string()}) == "true";
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using NativeArg = std::variant<std::string, int32_t, int64_t, bool>;
using NativeArgs = std::vector<NativeArg>;

// The game's side of the bridge.
class NativeCallbackProxy {
 public:
  virtual ~NativeCallbackProxy() = default;
  // The answer to a call that carried callback id `id`: JSON text of an object.
  virtual void onCallback(int32_t id, const std::string& content) = 0;
  // An event the plug-in raises by itself (for example "User.Logout").
  virtual void onEvent(const std::string& evt, const std::string& content) = 0;
};

class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  // Where answers and events go from now on.
  virtual void SetCallback(std::shared_ptr<NativeCallbackProxy> proxy) = 0;
  // Calls a method. The result is its text: "" for methods without one, "true"/"false" for yes/no
  // answers. An unknown method is logged and answers "".
  virtual std::string Call(const std::string& method, const NativeArgs& args) = 0;
  // Main thread, once a frame: delivers what arrived since the last call.
  virtual void Pump() = 0;

  // The installed plug-in ("ins"), or nullptr.
  static NativePlugin* Ins();
  static void SetIns(std::shared_ptr<NativePlugin> plugin);
};

// Work handed from any thread to the main thread. Post never blocks for long; Drain runs, on the
// caller's thread, what was posted before it started (work posted meanwhile waits for the next Drain).
class HandOverQueue {
 public:
  void Post(std::function<void()> task);
  // Returns how many tasks ran.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// Argument helpers: the text of an argument (numbers as digits, booleans as "true"/"false").
std::string ArgText(const NativeArgs& args, size_t index);
int64_t ArgInteger(const NativeArgs& args, size_t index, int64_t def = 0);
bool ArgBool(const NativeArgs& args, size_t index, bool def = false);

}  // namespace platform
