// The plane catalogue of the home screen: base prices and earnings per level, the shop's rows, the
// reminder notifications it asks for and the server-driven cap on interstitial ads. The client host
// hands it the server configuration (OnConfigChange) and sends the reminders (Reminders).
//
// Created after PlaneSprite (it reads the number of plane levels). A catalogue that cannot serve every
// level stops the game at start with one message naming the resource and the entry (exit status 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/signal.h"
#include "game/economy/plane_catalogue.h"
#include "game/economy/plane_info.h"
#include "game/core/jobject.h"
#include "game/core/singleton.h"
#include "platform/decimal.h"

namespace game {

class GameData : public Singleton<GameData> {
 public:
  std::vector<PlaneInfo> PlaneInfos;
  bool StartScale = true;
  // The shop button's red dot, shown when a new level becomes buyable (set where the screen is built).
  engine::Ref<engine::GameObject> redPoint;

  static inline bool IsChannelAd = false;
  static inline std::string OtherVer;
  // Interstitial requests per placement since the process started.
  static JObjectPtr ChannelAdCount();

  platform::Decimal GetPrice(int32_t index) const;
  // The number of catalogue indexes (plane levels) with a price.
  int32_t PlaneCount() const { return static_cast<int32_t>(catalogue_.prices.size()); }
  platform::Decimal GetEarnings(int32_t index) const;
  // The level before `unlockedLevel` becomes buyable in the shop.
  void RefreshPlaneInfo(int32_t unlockedLevel);
  int64_t FreeUpgradeAdTime();
  void SetFreeUpgradeAdTime(int64_t time);
  static bool PushRepeat();
  static void SetPushRepeat(bool value);
  // True when the catalogue was read (false after a content error).
  bool Loaded() const { return loaded_; }

  // Re-reads the server's interstitial cap table ("ChannelAd" of the server configuration; none
  // without one).
  static void OnConfigChange(const JObjectPtr& serverConfig);
  // The reminders the catalogue asks the host for: the daily one when it starts and it was never
  // handed over (the host marks PushRepeat once it is), the one two hours after a pause, and that one's
  // end on resume.
  enum class Reminder { Daily, Later, CancelLater };
  static engine::Signal<Reminder>& Reminders();
  // Counts a request under the placement; true when this one is to be shown.
  static bool SetChannelAdCount(const std::string& placement);
  // Forgets the cap table and the counters (tests).
  static void ResetForTests();

  void OnApplicationPause(bool paused) override;
  std::string TypeName() const override { return "GameData"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int64_t _upgradeAdTime = -1;
  JObjectPtr _config;
  PlaneCatalogue catalogue_;
  bool loaded_ = false;
  static inline JObjectPtr _targetAdCount;
  static inline JObjectPtr serverConfig_;  // the last one the host handed over
};

}  // namespace game
