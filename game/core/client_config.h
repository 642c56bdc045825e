// The client configuration: the packaged "Config.json" (a streaming asset, Base64 of DES under the
// "DESKey" resource; a downloaded patch file of that name replaces it), the native plug-in's
// configuration from its "init" answer, and the server configuration the game service delivers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/signal.h"
#include "game/core/jobject.h"

namespace game {

class ClientConfig {
 public:
  ClientConfig();
  ~ClientConfig();
  ClientConfig(const ClientConfig&) = delete;
  ClientConfig& operator=(const ClientConfig&) = delete;

  // From "Config.json": a missing, non-Base64 or undecryptable file gives the defaults and one error
  // line naming the file and the reason.
  std::string Version;  // empty until set ("null" in the defaults)
  int32_t VersionCode = 0;
  bool TVMode = false;
  bool Log = false;
  bool ShowFPS = false;
  // From the server configuration.
  bool SupportFeedback = true;
  bool SupportUserCenter = true;
  bool SupportCDKey = false;
  bool SupportQRCode = false;
  bool SupportShare = true;
  bool SupportLeaderboard = false;
  std::string CheckUpdateURL;
  std::string FeedbackURL;
  std::string ShareURL;
  // From the native configuration.
  std::string TypeName = "test";
  bool CanAutoLogin = false;
  bool SupportQuit = false;
  bool SupportReview = false;
  bool UseVintra = false;
  std::string VintraAppID;
  bool IsDorudadu = false;

  // Runs after each server-configuration update (the plane catalogue subscribes).
  engine::Signal<> OnChange;
  JObjectPtr NativeConfig = std::make_shared<JObject>();
  JObjectPtr ServerConfig = std::make_shared<JObject>();

  static constexpr const char* kFileName = "Config.json";
  // Reads and decrypts "Config.json" and calls Set.
  static std::unique_ptr<ClientConfig> Load();
  // The content Load uses (a downloaded file first); "VersionCode" is always the packaged file's.
  static JObjectPtr Read();
  // "VersionCode" of the packaged file (0 when it cannot be read), whatever was downloaded.
  static int32_t PackagedVersionCode();
  // Copies "Version", "VersionCode", "TVMode", "Log", "ShowFPS". (The client host hands this
  // configuration the game service's configuration events.)
  void Set(const JObjectPtr& data);
  // Copies the native keys; null changes nothing.
  void SetNativeConfig(const JObjectPtr& config);
  // Merges the server keys (absent ones keep their value), then runs OnChange. CheckUpdateURL and
  // FeedbackURL are the host's to set.
  void OnConfigInited(const JObjectPtr& config);
  JObjectPtr ToJson() const;
};

}  // namespace game
