#include "game/core/client_config.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/des_util.h"
#include "game/core/u_resources.h"
#include "game/core/jvalue.h"

namespace game {

ClientConfig::ClientConfig() = default;

ClientConfig::~ClientConfig() = default;

namespace {

namespace fs = std::filesystem;

// The packaged file read and decrypted: it changes only with the package, so a run reads it once
// (again only when its size or time changed) however many parts of the start ask for it.
struct Packaged {
  std::string readError;            // the file was not found or could not be read
  std::optional<std::string> plain;  // the decrypted text
  std::string why;                   // why it does not decrypt
};

Packaged LoadPackaged() {
  struct Cache {
    std::mutex mutex;
    std::string file;
    uintmax_t size = 0;
    fs::file_time_type mtime;
    Packaged packaged;
  };
  static Cache* cache = new Cache();
  std::string file;
  uintmax_t size = 0;
  fs::file_time_type mtime;
  for (const auto& root : engine::Resources::AssetRoots()) {
    std::string candidate = root + "/StreamingAssets/" + ClientConfig::kFileName;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) continue;
    size = fs::file_size(candidate, ec);
    if (!ec) mtime = fs::last_write_time(candidate, ec);
    if (!ec) file = candidate;
    break;
  }
  std::lock_guard<std::mutex> lock(cache->mutex);
  if (!file.empty() && file == cache->file && size == cache->size && mtime == cache->mtime) return cache->packaged;
  cache->file.clear();
  Packaged out;
  StreamingRequest read = UResources::LoadPackagedStreamingAsset(ClientConfig::kFileName);
  out.readError = read.error;
  if (out.readError.empty()) out.plain = DESUtil::DefaultDecrypt(read.text, &out.why);
  if (!file.empty()) {
    cache->file = file;
    cache->size = size;
    cache->mtime = mtime;
    cache->packaged = out;
  }
  return out;
}

// The packaged file's content, or nothing (with one error line) when it cannot be read or decrypted.
JObjectPtr ReadPackaged(bool logErrors) {
  Packaged file = LoadPackaged();
  if (file.plain) return JObject::OptParse(*file.plain);
  if (logErrors)
    engine::Log::Error(std::string("ClientConfig: ") + ClientConfig::kFileName + " (packaged) cannot be read (" +
                       (file.readError.empty() ? file.why : file.readError) + "); using the defaults");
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
  bool patched = UResources::ReqFile("Config").has_value();
  for (bool packaged : {false, true}) {
    if (!packaged && !patched) continue;  // without a download the packaged file is the one
    Packaged file;
    if (packaged) {
      file = LoadPackaged();
    } else {
      StreamingRequest read = UResources::LoadStreamingAsset(kFileName);
      file.readError = read.error;
      if (file.readError.empty()) file.plain = DESUtil::DefaultDecrypt(read.text, &file.why);
    }
    std::string source = packaged && patched ? std::string(" (packaged)") : std::string();
    if (!file.readError.empty()) {
      engine::Log::Error(std::string("ClientConfig: ") + kFileName + source + " cannot be read (" + file.readError +
                         "); using the defaults");
      continue;
    }
    const std::string& why = file.why;
    if (file.plain) {
      data = JObject::OptParse(*file.plain);
      break;
    }
    engine::Log::Error(std::string("ClientConfig: ") + kFileName + source + " is unusable (" + why + ")" +
                       (packaged || !patched ? "; using the defaults" : ""));
  }
  // The version code names the installed package, whatever a patch says: the patches are kept or
  // wiped by it and the update check reports it.
  if (data && patched) {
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
