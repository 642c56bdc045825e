/*
 * Reports to two receivers, OrvaneCenter and the platform's analytics SDK. Init hands OrvaneCenter
 * a config object that answers questions about the app and device, starts the SDK, then sets the
 * account on both. Events go to the SDK alone and SetValid to OrvaneCenter alone. Where there is
 * no SDK its share is skipped.
 */
#include "game/client/analytcs_module.h"

#include <algorithm>
#include <type_traits>

#include "game/client/client.h"
#include "game/core/defines.h"
#include "game/client/update_manager.h"
#include "platform/analytics/analytics_sdk.h"

namespace game {
namespace {

NativeModule* Native() { return Client::Ins() ? Client::Ins()->Native : nullptr; }

// Narrows a parameter to the kinds the SDK takes. Integers widen to 64 bits and keep their
// signedness, so an unsigned 4000000000 does not turn negative. Booleans become the words "True"
// and "False". The last branch handles a pointer to an object, sent as its text, or as an empty
// string when null.
platform::AnalyticsValue Convert(const StatValue& v) {
  return std::visit(
      [](const auto& x) -> platform::AnalyticsValue {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, bool>) return std::string(x ? "True" : "False");
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) return static_cast<int64_t>(x);
        else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>) return static_cast<uint64_t>(x);
        else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, platform::Decimal>)
          return x;
        else return x ? x->ToString() : std::string();
      },
      v);
}

}  // namespace

std::string GameOrvaneConfig::AppID() const { return Defines::ORVANE_CENTER_APPID; }

std::string GameOrvaneConfig::UDID() const { return Native() ? Native()->DeviceID() : std::string(); }

std::string GameOrvaneConfig::PkgType() const { return Native() ? Native()->Call("getPkgType") : std::string(); }

// Version code 12 with patch 3 gives "12.3". No update manager or a negative patch code counts as
// patch 0, giving "12.0"; without a client the first part is 0.
std::string GameOrvaneConfig::PkgVersion() const {
  int32_t code = Client::Ins() ? Client::Ins()->Config->VersionCode : 0;
  UpdateManager* updates = UpdateManager::Current();
  int32_t patch = updates ? std::max(updates->PatchVersionCode(), 0) : 0;
  return std::to_string(code) + "." + std::to_string(patch);
}

JObjectPtr GameOrvaneConfig::DeviceInfo() const {
  return JObject::OptParse(Native() ? Native()->Call("getDeviceInfo") : std::string());
}


void AnalytcsModule::Init(std::function<void()> cb) {
  // The config must exist before OrvaneCenter::Init receives it, and SetAccount reads the device
  // id from it. The callback comes last, when both receivers have been started.
  orvane_ = std::make_shared<GameOrvaneConfig>();
  OrvaneCenter::Init(orvane_);
  OnStart();
  SetAccount(orvane_->UDID(), "none");
  if (cb) cb();
}

void AnalytcsModule::OnStart() {
  if (platform::AnalyticsSdk* sdk = platform::AnalyticsSdk::Ins()) {
    NativeModule* n = Native();
    // Without a plug-in the SDK still starts, with both texts empty.
    sdk->OnStart(n ? n->Call("getLumoAppID") : std::string(), n ? n->Call("getChannelName") : std::string());
  }
}

void AnalytcsModule::OnEnd() {
  if (platform::AnalyticsSdk* sdk = platform::AnalyticsSdk::Ins()) sdk->OnEnd();
}

void AnalytcsModule::SetAccount(const std::string& id, const std::string& name) {
  OrvaneCenter::SetAccount(id, name);
  if (platform::AnalyticsSdk* sdk = platform::AnalyticsSdk::Ins()) {
    sdk->SetAccount(id);
    sdk->SetAccountName(name);
  }
}

void AnalytcsModule::SetValid() { OrvaneCenter::SetTodayValid(); }

// The second argument is ignored. A null `param` reaches the SDK as null, while an empty list is
// passed on as an empty list.
void AnalytcsModule::Event(const std::string& id, const std::string&, const StatParams* param) {
  platform::AnalyticsSdk* sdk = platform::AnalyticsSdk::Ins();
  if (!sdk) return;
  if (!param) {
    sdk->Event(id, nullptr);
    return;
  }
  platform::AnalyticsParams out;
  out.reserve(param->size());
  for (const auto& [key, value] : *param) out.emplace_back(key, Convert(value));
  // The list is local, so the pointer is valid only during this call.
  sdk->Event(id, &out);
}

}  // namespace game
