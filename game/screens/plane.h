// A plane standing on a parking slot (tag "Plane"). The player drags it: released on a plane of the
// same level it merges into the next level, on another plane it swaps, on an empty slot it moves, on
// the runway it takes off, on the delete bin it is sold for half its price, elsewhere it snaps back.
// A flying plane stays on its slot as a half-transparent ghost while its FlyPlane flies laps; tapping
// the ghost calls it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/mouse_handler.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "platform/decimal.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ParkingPlace;
class FlyPlane;

class Plane : public engine::Component, public engine::IMouseHandler {
 public:
  int32_t level = 1;
  platform::Decimal earnings;      // coins per second while flying, at airline level 1
  float speed = 6;                 // lap seconds at normal speed
  std::vector<engine::SpriteRenderer*> sprites;  // every renderer showing the side view
  engine::SpriteRenderer* levelBadge = nullptr;   // the level's number on a disc, over the plane
  bool flying = false;
  engine::Ref<ParkingPlace> parkingPlace;
  engine::Prefab flyPlaneTemplate;
  engine::Ref<FlyPlane> flyPlane;

  // The badge's art scale and its place above the plane's own sorting order.
  static constexpr float kBadgePpu = 100;
  static constexpr int kBadgeOrder = 2;

  void SetPlane(int32_t index);
  // The badge at its phone size, or enlarged for a landscape screen read from afar.
  void ScaleBadge(bool wide);
  void StartFly();
  void StartFlyInSecond(float time);
  void MoveToPlace(ParkingPlace* newPlace);
  void UpgradeLevel(int32_t add);
  void PromoteLevel(Plane* plane);
  void DismantlePlane();
  // Pays a lap at the finish line (`share` of one for the first, partial lap after take-off).
  void FinishRound(float share = 1);
  void OnCompleteReturn();
  platform::Decimal GetEarningPerSecond() const { return earnings; }
  bool isMerging() const { return _isMerging; }
  // A take-off is scheduled (a restored flying plane): it is saved as flying.
  bool takingOff() const { return _pendingFly; }

  // Lap pay: earnings x airline multiplier x lap seconds (factors at 7 significant digits), before
  // the coin balance truncates it.
  static platform::Decimal LapCoins(const platform::Decimal& earnings, float airlineFactor, float lapSeconds);

  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

  std::string TypeName() const override { return "Plane"; }

 private:
  void Release();
  static bool FrontSlotsHoldAPlane();
  void Merge(Plane* other, ParkingPlace* near);
  void SetSortingOrder(int order);
  void SnapBack();
  bool _isMerging = false;
  bool _pendingFly = false;
};

}  // namespace game
