// The bridge to the native plug-in (platform/native): methods called by name, callbacks registered
// under ids, events by name. Answers arrive on the main thread (the plug-in hands them over and
// delivers them at the next frame).
//
//   Client::Ins()->Native->Call("showBannerAds", {std::string("ADPlace_1")});
//   Client::Ins()->Native->Call("showVideoAds", {placement, native.Wrap(onStart), native.Wrap(onFinish)});
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/client/base_module.h"
#include "game/core/jobject.h"
#include "platform/native/native_plugin.h"

namespace game {

// The callback proxy the plug-in calls ("com.quelma.NativeDelegate").
class NativeDelegate : public platform::NativeCallbackProxy {
 public:
  using Callback = std::function<void(JObjectPtr content)>;
  using EventListener = std::function<void(const std::string& content)>;

  // -1 for no callback; else the new id (the first is 1).
  int32_t Wrap(Callback cb);
  // Listeners of an event stay registered.
  int32_t AddEventListener(const std::string& evt, EventListener listener);
  void RemoveEventListener(const std::string& evt, int32_t id);

  // An id that is not registered is ignored; a known one is removed, then called once with the
  // content parsed as an object (null when it is not one). A callback that throws is logged.
  void onCallback(int32_t id, const std::string& content) override;
  void onEvent(const std::string& evt, const std::string& content) override;

  size_t PendingCallbacks() const { return cbList.size(); }

 private:
  std::map<int32_t, Callback> cbList;
  int32_t cbID = 0;
  std::map<std::string, std::vector<std::pair<int32_t, EventListener>>> evtList;
  int32_t listenerID = 0;
};

class NativeModule : public BaseModule {
 public:
  // Creates the callback registry, hands the proxy to the plug-in and calls "init"; `cb` runs when
  // the plug-in answers (its "Config" becomes the native configuration).
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override;

  // A method without a result, or whose result is text ("" when no plug-in is installed).
  std::string Call(const std::string& method, const platform::NativeArgs& args = {});
  bool CallBool(const std::string& method, const platform::NativeArgs& args = {});
  int32_t Wrap(NativeDelegate::Callback cb) { return proxy_ ? proxy_->Wrap(std::move(cb)) : -1; }
  NativeDelegate* Delegate() { return proxy_.get(); }

  // This installation's device id: the encrypted preference "UDID", else the plug-in's
  // "getDeviceID" without blanks, or the platform's own identifier when that is empty or all zeros;
  // stored once found.
  std::string DeviceID();

 private:
  std::shared_ptr<NativeDelegate> proxy_;
  std::string deviceID_;
};

// Calls "quit" in each frame in which the back key is released.
class NativeBackPress : public engine::Component {
 public:
  std::string TypeName() const override { return "NativeBackPress"; }

 protected:
  void Update() override;
};

}  // namespace game
