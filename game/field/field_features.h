// Entry points of the home screen's later features (free upgrade, offline earnings, gift box
// opening). Each feature connects its entry when it is set up; until then
// a call does nothing.
//
//   FieldFeatures::Ins().offlineEarningShow = [](int32_t seconds) { OfflineEarning::Show(seconds); };
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace game {

class Plane;
class GiftBox;


struct FieldFeatures {
  // FreeUpgrade::Show(owner, index, plane, fromMerge, add): offers `add` free levels for `plane`.
  std::function<void(engine::Component* owner, int32_t index, Plane* plane, bool fromMerge, int32_t add)> freeUpgradeShow;
  // OfflineEarning::Show(seconds).
  std::function<void(int32_t seconds)> offlineEarningShow;
  // The tap on a gift box (also its automatic opening).
  std::function<void(GiftBox* box)> tapBox;

  static FieldFeatures& Ins();
  static void Reset() { Ins() = FieldFeatures{}; }
};

}  // namespace game
