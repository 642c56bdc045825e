/*
 * Keeps the list of parking slots and answers questions about it by walking it in creation order,
 * so the earliest match wins. GridPosition maps the same index to a place on screen, which makes
 * that order row by row. The layout depends on the number of slots, so adding one can move all the
 * others and UpdatePlacePosition has to follow.
 */
#include "game/screens/parking_manager.h"

#include <cmath>

#include "game/economy/plane_sprite.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/screens/slot_spawn.h"
#include "game/core/utils.h"

namespace game {

bool ComparePosition(engine::Vec3 p1, engine::Vec3 p2, float diffX, float diffY) {
  return std::fabs(p1.x - p2.x) < diffX && std::fabs(p1.y - p2.y) < diffY;
}

engine::Vec3 ParkingManager::GridPosition(int32_t index, int32_t count) {
  // With 8 slots there are 3 columns, 3 rows and 2 slots left for the last row. Index 7 is row 2,
  // column 1 of 2: x = (1 - 0.5) × 1.5 = 0.75 and y = (-0.2 - 1) × 1.5 = -1.8.
  int32_t cols = count >= 7 ? 3 : 2;
  int32_t rows = (count + cols - 1) / cols;
  int32_t rem = count - cols * (count / cols);
  int32_t r = index / cols, j = index % cols;
  // A remainder of 0 means the last row is full, not empty.
  int32_t c = (r == rows - 1 && rem != 0) ? rem : cols;
  float x = static_cast<float>(j) - static_cast<float>(c - 1) * 0.5f;
  float y = -0.2f - (static_cast<float>(r) - static_cast<float>(rows - 1) * 0.5f);
  return {x * 1.5f, y * 1.5f, 0};
}

void ParkingManager::SpawnPlaces() {
  if (_haveSpawn) return;
  _haveSpawn = true;
  int32_t n = Utils::GetNumOfPlaces();
  for (int32_t i = 0; i < n; ++i) SpawnNewPlace();
  UpdatePlacePosition();
}

ParkingPlace* ParkingManager::SpawnNewPlace() { return SpawnSlot(placeTemplate, transform(), "ParkingSlot", places); }

void ParkingManager::UpdatePlacePosition() {
  int32_t n = PlaceCount();
  for (int32_t i = 0; i < n; ++i) places[static_cast<size_t>(i)]->transform()->SetLocalPosition(GridPosition(i, n));
}

ParkingPlace* ParkingManager::GetPlace(int32_t index) const {
  return index >= 0 && index < PlaceCount() ? places[static_cast<size_t>(index)] : nullptr;
}

ParkingPlace* ParkingManager::GetEmptyPlace() const {
  for (ParkingPlace* p : places)
    if (p->IsEmpty()) return p;
  return nullptr;
}

std::vector<ParkingPlace*> ParkingManager::GetEmptyPlace(int32_t maxNum) const {
  std::vector<ParkingPlace*> out;
  for (ParkingPlace* p : places) {
    // Tested before adding, so a limit of 0 or less gives an empty list.
    if (static_cast<int32_t>(out.size()) >= maxNum) break;
    if (p->IsEmpty()) out.push_back(p);
  }
  return out;
}

ParkingPlace* ParkingManager::GetFirstPlace(int32_t level) const {
  for (ParkingPlace* p : places)
    if (Plane* plane = p->GetPlane(); plane && plane->level >= level) return p;
  return nullptr;
}

ParkingPlace* ParkingManager::GetNearestPlace(engine::Vec3 position) const {
  // Unscaled slots lie 1.5 apart while the reach is 0.8 each way, so neighbouring areas overlap by
  // 0.1; there the earlier slot wins.
  for (ParkingPlace* p : places)
    if (ComparePosition(p->transform()->position(), position, 0.8f, 0.8f)) return p;
  return nullptr;
}

std::optional<std::vector<Plane*>> ParkingManager::GetMergePlane() {
  // Maps a level to the first plane seen with it. Levels 3, 5, 3 return the first and third
  // planes. Cleared on each call, because planes from the last search may be gone.
  _planeDict.clear();
  int32_t top = PlaneSprite::Ins ? PlaneSprite::Ins->MaxPlaneCount : 0;
  for (ParkingPlace* p : places) {
    Plane* plane = p->GetPlane();
    if (!plane || plane->level == top) continue;
    auto it = _planeDict.find(plane->level);
    if (it != _planeDict.end()) return std::vector<Plane*>{it->second, plane};
    _planeDict[plane->level] = plane;
  }
  return std::nullopt;
}

void ParkingManager::OpenGiftBoxes() {
  for (ParkingPlace* p : places) p->CheckAutoOpenGift();
}

}  // namespace game
