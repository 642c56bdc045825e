/*
 * Builds the plane catalogue and the shop rows at start, then answers price and earnings lookups
 * by index. Awake needs the sprite count first, because the catalogue is checked against it, and
 * the rows need both the catalogue and the stored unlocked level. Later unlocks arrive through a
 * hook in Utils and mark one row at a time. The interstitial counters and the cap table are
 * static, so they work without an instance.
 */
#include "game/economy/game_data.h"

#include "engine/app.h"
#include "engine/log.h"
#include "game/economy/plane_sprite.h"
#include "game/economy/pricing.h"
#include "game/core/jarray.h"  // JToken::Create
#include "game/core/pref_store.h"
#include "game/core/utils.h"
#include "game/localization/localized_util.h"

namespace game {
namespace {

constexpr const char* kFreeUpgradeAdTime = "FreeUpgradeAdTime";
constexpr const char* kPushRepeat = "PushRepeat";
// Lap seconds are 6 - 0.125 x index: from index 48 on a lap would take no time at all.
constexpr int32_t kMaxLevels = 47;

// Returns a reference to the pointer, so that ResetForTests can put a fresh object in its place.
JObjectPtr& Counters() {
  static JObjectPtr counters = std::make_shared<JObject>();
  return counters;
}

}  // namespace

JObjectPtr GameData::ChannelAdCount() { return Counters(); }

void GameData::Awake() {
  Singleton::Awake();
  // A missing PlaneSprite counts as 0 levels and ends in the same content error as an empty atlas.
  int32_t levels = PlaneSprite::Ins ? PlaneSprite::Ins->MaxPlaneCount : 0;
  try {
    if (levels <= 0) throw CatalogueError("No plane levels: the \"SidePlane\" atlas has no sprites");
    if (levels > kMaxLevels)
      throw CatalogueError("The \"SidePlane\" atlas has " + std::to_string(levels) + " plane levels; at most " +
                           std::to_string(kMaxLevels) + " can fly");
    catalogue_ = PlaneCatalogue::Load(levels);
  } catch (const CatalogueError& e) {
    // A content error of the build: the game cannot run without its catalogue.
    engine::App::Fail(1, e.what());
    // Leaves loaded_ false, with no shop rows built and no hook set.
    return;
  }
  loaded_ = true;
  Utils::SetPlaneCount(PlaneCount());
  _config = catalogue_.config;
  OtherVer = catalogue_.otherVer;

  int32_t unlocked = Utils::GetUnlockedPlaneLevel();
  PlaneInfos.clear();
  PlaneInfos.reserve(static_cast<size_t>(levels));
  for (int32_t i = 0; i < levels; ++i) {
    float s = Pricing::GetSpeed(i);
    // With level 5 unlocked, indexes 0 to 3 (levels 1 to 4) are visible. A GetSpeed value of 5
    // gives a bar of (7 - 5) / 6, a third of the width; a smaller value gives a longer bar.
    PlaneInfos.emplace_back(i, i < unlocked - 1, (7 - s) / 6);
  }
  StartScale = catalogue_.startScale;
  // Applies again the configuration handed over before this object woke; without one the pointer
  // is null and the cap is off.
  OnConfigChange(serverConfig_);

  Utils::SetRefreshPlaneInfoHook([](int32_t level) {
    if (GameData::Ins) GameData::Ins->RefreshPlaneInfo(level);
  });

  // The host marks it once the reminder is handed to its notification module, so that it is not lost.
  if (!PushRepeat()) Reminders().Emit(Reminder::Daily);
}

void GameData::OnDestroy() {
  // Only the current instance removes the hook, so the end of another one does not cut it off.
  if (Ins == this) Utils::SetRefreshPlaneInfoHook(nullptr);
  Singleton::OnDestroy();
}

void GameData::OnApplicationPause(bool paused) { Reminders().Emit(paused ? Reminder::Later : Reminder::CancelLater); }

engine::Signal<GameData::Reminder>& GameData::Reminders() {
  static engine::Signal<Reminder> reminders;
  return reminders;
}

platform::Decimal GameData::GetPrice(int32_t index) const {
  // The at() call throws std::out_of_range for a negative or too large index.
  return catalogue_.prices.at(static_cast<size_t>(index));
}

platform::Decimal GameData::GetEarnings(int32_t index) const {
  return catalogue_.earnings.at(static_cast<size_t>(index));
}

void GameData::RefreshPlaneInfo(int32_t unlockedLevel) {
  // Unlocking level 5 gives index 3, the row of level 4, which matches the test in Awake. Level 1
  // gives -1 and marks no row.
  int32_t index = unlockedLevel - 2;
  if (index >= 0 && index < static_cast<int32_t>(PlaneInfos.size()))
    PlaneInfos[static_cast<size_t>(index)].Visible = true;
  if (redPoint) redPoint->SetActive(true);
}

int64_t GameData::FreeUpgradeAdTime() {
  PrefStore::OnRollback("GameData", [] {
    if (Ins) Ins->_upgradeAdTime = -1;
  });
  // -1 means "not loaded"; the rollback handler restores it so that the stored time is read again.
  if (_upgradeAdTime < 0) _upgradeAdTime = PrefStore::GetLong(kFreeUpgradeAdTime, 0);
  return _upgradeAdTime;
}

void GameData::SetFreeUpgradeAdTime(int64_t time) {
  _upgradeAdTime = time;
  PrefStore::SetLong(kFreeUpgradeAdTime, time);
}

bool GameData::PushRepeat() { return PrefStore::GetBool(kPushRepeat, false); }
void GameData::SetPushRepeat(bool value) { PrefStore::SetBool(kPushRepeat, value); }

void GameData::OnConfigChange(const JObjectPtr& serverConfig) {
  serverConfig_ = serverConfig;
  _targetAdCount = serverConfig ? (*serverConfig)["ChannelAd"]->GetObject() : nullptr;
  IsChannelAd = _targetAdCount != nullptr;
  engine::Log::Info(std::string("IsChannelAd==>") + (IsChannelAd ? "True" : "False"));
}

bool GameData::SetChannelAdCount(const std::string& placement) {
  if (placement.empty()) return true;
  int32_t count = (*Counters())[placement]->OptInt(0) + 1;
  int32_t target = _targetAdCount ? (*_targetAdCount)[placement]->OptInt(0) : 0;
  // With a target of 3, requests 1 and 2 return false, the third returns true and the count
  // restarts at 0. Without a target it is 0, so every request is shown.
  bool show = count >= target;
  if (show) count = 0;
  Counters()->Set(placement, JToken::Create(count));
  engine::Log::Info(placement + "==>" + std::to_string(count) + "==>" + (show ? "True" : "False"));
  return show;
}

void GameData::ResetForTests() {
  _targetAdCount = nullptr;
  serverConfig_ = nullptr;
  IsChannelAd = false;
  OtherVer.clear();
  Counters() = std::make_shared<JObject>();
}

}  // namespace game
