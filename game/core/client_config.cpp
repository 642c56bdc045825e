#include "game/core/client_config.h"

#include "engine/log.h"
#include "game/core/des_util.h"
#include "game/core/u_resources.h"
#include "game/core/jvalue.h"

namespace game {

ClientConfig::ClientConfig() = default;

ClientConfig::~ClientConfig() = default;

namespace {

// The packaged file's content, or nothing (with one error line) when it cannot be read or decrypted.
JObjectPtr ReadPackaged(bool logErrors) {
  StreamingRequest file = UResources::LoadPackagedStreamingAsset(ClientConfig::kFileName);
  std::string why = file.error;
  if (why.empty())
    if (std::optional<std::string> plain = DESUtil::DefaultDecrypt(file.text, &why)) return JObject::OptParse(*plain);
  if (logErrors)
    engine::Log::Error(std::string("ClientConfig: ") + ClientConfig::kFileName + " (packaged) cannot be read (" + why +
                       "); using the defaults");
  return nullptr;
}

}  // namespace

int32_t ClientConfig::PackagedVersionCode() {
  JObjectPtr data = ReadPackaged(false);
  return data ? (*data)["VersionCode"]->OptInt(0) : 0;
}

JObjectPtr ClientConfig::Read() {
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
  // The version code names the installed package, whatever a patch says: the patches are kept or
  // wiped by it and the update check reports it.
  if (data && UResources::ReqFile("Config")) {
    JObjectPtr packaged = ReadPackaged(false);
    data->Set("VersionCode", std::make_shared<JInt>(packaged ? (*packaged)["VersionCode"]->OptInt(0) : 0));
  }
  return data;
}

std::unique_ptr<ClientConfig> ClientConfig::Load() {
  auto config = std::make_unique<ClientConfig>();
  config->Set(Read());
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
  OnChange.Emit();
}

JObjectPtr ClientConfig::ToJson() const {
  auto o = std::make_shared<JObject>();
  o->Set("TVMode", std::make_shared<JBool>(TVMode));
  o->Set("Log", std::make_shared<JBool>(Log));
  o->Set("ShowFPS", std::make_shared<JBool>(ShowFPS));
  return o;
}

}  // namespace game
