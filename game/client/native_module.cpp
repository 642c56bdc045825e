/*
 * Carries calls to the platform plug-in by method name and brings its answers back by number. Wrap
 * files a callback under a new id, the id travels as a call argument, and onCallback finds the
 * callback again when the answer comes. Named events take a second path, to lists of listeners
 * that stay until removed. Init has to come first, since it creates the delegate that wrapping
 * depends on.
 */
#include "game/client/native_module.h"

#include <algorithm>
#include <exception>

#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "game/client/client.h"
#include "game/core/defines.h"
#include "game/core/encrypted_prefs.h"

namespace game {

int32_t NativeDelegate::Wrap(Callback cb) {
  if (!cb) return -1;
  cbList[++cbID] = std::move(cb);
  return cbID;
}

int32_t NativeDelegate::AddEventListener(const std::string& evt, EventListener listener) {
  evtList[evt].emplace_back(++listenerID, std::move(listener));
  return listenerID;
}

void NativeDelegate::RemoveEventListener(const std::string& evt, int32_t id) {
  auto it = evtList.find(evt);
  if (it != evtList.end()) std::erase_if(it->second, [id](const auto& l) { return l.first == id; });
}

void NativeDelegate::onCallback(int32_t id, const std::string& content) {
  auto it = cbList.find(id);
  if (it == cbList.end()) return;
  // Taken out of the map before it runs, so the callback may Wrap further ones freely and a
  // repeated answer for the same id finds nothing.
  Callback cb = std::move(it->second);
  cbList.erase(it);
  JObjectPtr parsed;
  try {
    parsed = JObject::Parse(content);
  } catch (const std::exception&) {
    parsed = nullptr;
  }
  try {
    cb(parsed);
  } catch (const std::exception& e) {
    engine::Log::Error("NativeDelegate: callback " + std::to_string(id) + " failed: " + e.what());
  }
}

void NativeDelegate::onEvent(const std::string& evt, const std::string& content) {
  auto it = evtList.find(evt);
  if (it == evtList.end()) return;
  // Runs over a copy, because a listener may add or remove listeners, which could invalidate a
  // loop over the live list. One removed during the event still gets it.
  auto listeners = it->second;
  for (auto& [id, fn] : listeners) {
    try {
      fn(content);
    } catch (const std::exception& e) {
      engine::Log::Error("NativeDelegate: a listener of " + evt + " failed: " + e.what());
    }
  }
}

void NativeModule::Init(std::function<void()> cb) {
  proxy_ = std::make_shared<NativeDelegate>();
  platform::NativePlugin* plugin = platform::NativePlugin::Ins();
  if (!plugin) {
    engine::Log::Error("NativeModule: no native plug-in is installed; the client cannot start");
    return;
  }
  // Set before init is called, so that the answer has a receiver.
  plugin->SetCallback(proxy_);
  int32_t id = proxy_->Wrap([cb = std::move(cb)](JObjectPtr answer) {
    if (Client::Ins() && answer) Client::Ins()->Config->SetNativeConfig((*answer)["Config"]->OptObject());
    else if (Client::Ins()) Client::Ins()->Config->SetNativeConfig(std::make_shared<JObject>());
    if (cb) cb();
  });
  plugin->Call("init", {id});
}

void NativeModule::Destroy() {
  if (platform::NativePlugin* plugin = platform::NativePlugin::Ins()) plugin->SetCallback(nullptr);
}

std::string NativeModule::Call(const std::string& method, const platform::NativeArgs& args) {
  platform::NativePlugin* plugin = platform::NativePlugin::Ins();
  return plugin ? plugin->Call(method, args) : std::string();
}

bool NativeModule::CallBool(const std::string& method, const platform::NativeArgs& args) {
  // Only the exact text counts: "True", "1" and the empty result without a plug-in read as false.
  return Call(method, args) == "true";
}

std::string NativeModule::DeviceID() {
  if (!deviceID_.empty()) return deviceID_;
  // The stored id wins over the plug-in's, which keeps it the same across runs even if the device
  // later reports another.
  std::string stored = EncryptedPrefs::GetString(Defines::SettingUDID);
  if (!stored.empty()) return deviceID_ = stored;
  std::string id = Call("getDeviceID");
  std::erase_if(id, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  if (id.empty() || id == "00000000-0000-0000-0000-000000000000") id = engine::Device::DeviceId();
  try {
    // A failed write is only logged; the id still holds for this run through deviceID_.
    EncryptedPrefs::SetString(Defines::SettingUDID, id);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("NativeModule: the device id is not stored: ") + e.what());
  }
  return deviceID_ = id;
}

void NativeBackPress::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  if (Client::Ins()) Client::Ins()->Native->Call("quit");
}

}  // namespace game
