#include "game/core/client_config.h"

#include "engine/log.h"
#include "game/core/des_util.h"
#include "game/core/u_resources.h"
#include "game/core/jvalue.h"

namespace game {

ClientConfig::ClientConfig() = default;

ClientConfig::~ClientConfig() = default;

std::unique_ptr<ClientConfig> ClientConfig::Load() {
  auto config = std::make_unique<ClientConfig>();
  JObjectPtr data = std::make_shared<JObject>();
  // A downloaded configuration that is damaged gives way to the packaged one: the package's version
  // code must stay readable, or the update check could not find and repair the patch.
  for (bool packaged : {false, true}) {
    if (packaged && !UResources::ReqFile("Config")) break;
    StreamingRequest file = packaged ? UResources::LoadPackagedStreamingAsset(kFileName)
                                     : UResources::LoadStreamingAsset(kFileName);
    std::string source = packaged ? std::string(" (packaged)") : std::string();
    if (!file.error.empty()) {
      engine::Log::Error(std::string("ClientConfig: ") + kFileName + source + " cannot be read (" + file.error +
                         "); using the defaults");
      continue;
    }
    std::string why;
    if (std::optional<std::string> plain = DESUtil::DefaultDecrypt(file.text, &why)) {
      data = JObject::OptParse(*plain);
      break;
    }
    engine::Log::Error(std::string("ClientConfig: ") + kFileName + source + " is unusable (" + why + ")" +
                       (packaged || !UResources::ReqFile("Config") ? "; using the defaults" : ""));
  }
  config->Set(data);
  return config;
}

void ClientConfig::Set(const JObjectPtr& data) {
  if (data) {
    Version = (*data)["Version"]->OptString();
    VersionCode = (*data)["VersionCode"]->OptInt(0);
    TVMode = (*data)["TVMode"]->OptBool(false);
    Log = (*data)["Log"]->OptBool(false);
    ShowFPS = (*data)["ShowFPS"]->OptBool(false);
  }
}

void ClientConfig::SetNativeConfig(const JObjectPtr& config) {
  if (!config) return;
  if (std::optional<std::string> t = (*config)["TypeName"]->GetString()) TypeName = *t;
  CanAutoLogin = (*config)["CanAutoLogin"]->OptBool(false);
  SupportQuit = (*config)["SupportQuit"]->OptBool(false);
  SupportReview = (*config)["SupportReview"]->OptBool(false);
  UseVintra = (*config)["UseVintra"]->OptBool(false);
  VintraAppID = (*config)["VintraAppID"]->OptString();
  IsDorudadu = (*config)["IsDorudadu"]->OptBool(false);
  NativeConfig = config;
}

void ClientConfig::OnConfigInited(const JObjectPtr& config) {
  if (config) {
    SupportFeedback = (*config)["SupportFeedback"]->OptBool(SupportFeedback);
    SupportUserCenter = (*config)["SupportUserCenter"]->OptBool(SupportUserCenter);
    SupportCDKey = (*config)["SupportCDKey"]->OptBool(SupportCDKey);
    SupportQRCode = (*config)["SupportQRCode"]->OptBool(SupportQRCode);
    SupportShare = (*config)["SupportShare"]->OptBool(SupportShare);
    SupportLeaderboard = (*config)["SupportLeaderboard"]->OptBool(SupportLeaderboard);
    ShareURL = (*config)["share_url"]->OptString();
    ServerConfig = config;
  }
  if (OnChange.HasListeners()) OnChange.Invoke();
}

JObjectPtr ClientConfig::ToJson() const {
  auto o = std::make_shared<JObject>();
  o->Set("TVMode", std::make_shared<JBool>(TVMode));
  o->Set("Log", std::make_shared<JBool>(Log));
  o->Set("ShowFPS", std::make_shared<JBool>(ShowFPS));
  return o;
}

}  // namespace game
