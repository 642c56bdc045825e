// The home screen's controller: builds the field at start (parking and runway slots, the saved planes
// and boxes, the buy offer, the tutorial), sells planes through the buy button, makes every plane, box
// and coin burst, runs the two finger hints, opens the feature dialogs, and saves the field and the
// time when the game pauses or quits. The field is also saved after every change of its contents, at
// most once a frame.
#pragma once

#include <cstdint>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "engine/tween/tween.h"
#include "game/screens/save_object.h"
#include "game/screens/field_effects.h"
#include "game/core/base_controller.h"

namespace engine {
class HorizontalLayoutGroup;
class RectTransform;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GiftBox;
class ParkingPlace;
class Plane;

class HomeController : public BaseController<HomeController> {
 public:
  static constexpr const char* kSaveKey = "saved_list_planes";
  static constexpr const char* kCorruptKey = "saved_list_planes_corrupt";

  engine::Text* buyPrice = nullptr;
  engine::Image* buyImage = nullptr;
  engine::Image* buyBadge = nullptr;  // the offered plane's level
  engine::Ref<engine::GameObject> deleteBin;
  engine::Ref<engine::RectTransform> coinIcon;  // where a lap's coins fly to
  engine::Ref<engine::GameObject> redPoint;
  engine::HorizontalLayoutGroup* hLayout = nullptr;
  engine::Text* earningPerSecTxt = nullptr;
  engine::Ref<engine::GameObject> fingerTip;
  engine::Ref<engine::GameObject> fingerBuy;
  // Where flying planes and coin bursts live (the field's root).
  engine::Transform* flyLayer = nullptr;

  int32_t NowPlaneMaxLevel = 0;
  bool OfflineEarnShow = false;
  bool PlaneIsPress = false;
  // True at process start; the language switch clears it for the rest of the process.
  static inline bool CheckOffline = true;

  void InitGame();
  void LoadGame();
  void SaveGame();
  // The field as the save record holds it: planes and boxes by slot.
  SaveObject FieldRecord() const;
  void UpdatePrice();
  void ShowPriceAffordable();
  void OnBuyClick();
  // Buys a plane (or a box) of `index` for coins or rubies onto the first empty slot: the payment, the
  // raised price, the tutorial's purchase count and the field record are committed together, and
  // only then does the plane appear. False when nothing was bought (no slot, not enough, refused).
  bool CheckAndSpawnNewPlane(int32_t index, bool hasBox, bool useRuby);
  bool canBuyPlane() const;
  Plane* SpawnAPlane(int32_t planeIndex, ParkingPlace* parkPlace, bool scaleUp);
  GiftBox* SpawnABox(ParkingPlace* parkPlace, int32_t planeIndex, bool higherBox);
  void ShowCoinEffect(engine::Vec3 position, bool deletePlane);
  void CheckAndShowOfflineEarning();
  // The offline dialog's payment: paid (with the new stamp in the same commit), the stamp runs again;
  // refused, the absence is still owed and the next check offers it again.
  void OfflineEarningDone(bool paid);
  // How often the offline stamp follows the play time: a crash counts at most this as time away.
  static constexpr float kOfflineStampInterval = 30.f;
  // Some dialog lies over the base screen (the dialog stack's top page has more than one group).
  static bool IsDialogShowed();
  // Starts the hint check (checkTip) as a routine of the controller.
  void GetTip();
  void runMergeTip(Plane* start, Plane* end);
  void runBuyTip();
  void HideTip(Plane* plane);
  void HideBuyTip();
  bool tipIsRun() const { return _tipIsRun; }
  bool buyTipIsRun() const { return _buyTipIsRun; }
  const std::vector<engine::Ref<Plane>>& tipPlanes() const { return _tipPlanes; }
  void ShowCareerDialog();
  void ShowShopDialog();
  void ShowSpeedX2Dialog();
  // The ruby screen with its rewarded-video button.
  void ShowShopRuby();
  void ShowMergeNewPlane(int32_t fromIndex);
  void ShowLevelBonus(int32_t newLevel);
  // A level bonus gave the field one more slot: one more runway slot and one more parking slot, and
  // both rows laid out again.
  void AddSlots();
  // The field's contents changed: the record is written at the end of this frame's updates.
  void MarkFieldChanged() { _fieldDirty = true; }

  // The levels the buy offer is drawn from once the best plane is at least level 5: max(best - 8, 1)
  // to best - 3, both included; nothing below level 5 (the stored offer stays).
  static std::optional<std::pair<int32_t, int32_t>> OfferLevels(int32_t nowPlaneMaxLevel);

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  std::string TypeName() const override { return "HomeController"; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine checkTip();
  engine::Routine IeShowBonus(int32_t newLevel);
  // "Welcome back" opens by itself: it waits until no dialog is open and no plane is held.
  engine::Routine IeShowOfflineEarning(int32_t time);
  // No tutorial step is showing and the dialog stack exists.
  bool CanOpenDialog() const;
  void Tip(const std::string& text);
  bool Purchase(int32_t index, bool hasBox, bool useRuby, bool countForGuide);

  engine::Prefab _planeTemplate;
  engine::Prefab _coinEffect;
  std::vector<engine::Ref<CoinEffect>> _coinEffects;  // bursts made so far, played again when done
  engine::Prefab _boxTemplate;
  engine::SpriteAtlas::Ptr _uiAtlas;  // kept loaded while the screen lives
  int32_t _tipCount = 0;
  std::vector<engine::Ref<Plane>> _tipPlanes;
  bool _tipIsRun = false;
  bool _buyTipIsRun = false;
  engine::Sequence _sequence;
  engine::Tween _buyTweener;
  bool _fieldDirty = false;
  // The offline stamp is refreshed while the game runs once the start's (or a resume's) absence has
  // been checked and, when it pays, paid; until then it holds the time the player left.
  enum class OfflineStamp { Unchecked, Held, Running } _offlineStamp = OfflineStamp::Unchecked;
  engine::RoutineId _offlineShow = 0;  // the wait before the offline dialog, while Held
  float _offlineStampAge = 0;
  engine::Vec3 _binScale{1, 1, 1};  // the delete bin's resting scale
  engine::Connection _bonusRequests;
};

}  // namespace game
