// The merge field's grid of parking slots: creates the slots, lays them out in two or three centred
// columns, and answers which slot is free, which slot lies under a point, which two planes could merge
// and where the first plane of a level stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"
#include "game/core/singleton.h"

namespace game {

class ParkingPlace;
class Plane;

// True when |p1.x - p2.x| < diffX and |p1.y - p2.y| < diffY (z ignored): the field's drop test.
bool ComparePosition(engine::Vec3 p1, engine::Vec3 p2, float diffX, float diffY);

class ParkingManager : public Singleton<ParkingManager> {
 public:
  // Local position of slot `index` among `count` slots (row by row, top row first; 3 columns from
  // 7 slots on, else 2; a short last row is centred).
  static engine::Vec3 GridPosition(int32_t index, int32_t count);

  std::vector<ParkingPlace*> places;   // creation order; never shrinks
  engine::Prefab placeTemplate;        // the slot object copied for each new slot

  int32_t PlaceCount() const { return static_cast<int32_t>(places.size()); }
  // Makes the initial Utils::GetNumOfPlaces() slots, once.
  void SpawnPlaces();
  // Adds one slot (callers then call UpdatePlacePosition).
  ParkingPlace* SpawnNewPlace();
  void UpdatePlacePosition();

  ParkingPlace* GetPlace(int32_t index) const;
  ParkingPlace* GetEmptyPlace() const;
  std::vector<ParkingPlace*> GetEmptyPlace(int32_t maxNum) const;
  // The first slot holding a plane of `level` or higher.
  ParkingPlace* GetFirstPlace(int32_t level) const;
  // The first slot (in slot order) within 0.8 of `position` on both axes, strictly.
  ParkingPlace* GetNearestPlace(engine::Vec3 position) const;
  // The first mergeable pair in slot order (earlier slot first), flying planes included; planes of the
  // highest level never pair. Empty when there is none.
  std::optional<std::vector<Plane*>> GetMergePlane();
  // Every slot's CheckAutoOpenGift.
  void OpenGiftBoxes();

  std::string TypeName() const override { return "ParkingManager"; }

 private:
  std::unordered_map<int32_t, Plane*> _planeDict;
  bool _haveSpawn = false;
};

}  // namespace game
