// Fades and gates a whole UI subtree: alpha multiplies every graphic below; interactable and
// blocksRaycasts decide whether pointer events reach the subtree.
#pragma once

#include "engine/object.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // When set, groups above this one do not apply.
  bool ignoreParentGroups = false;

  void SetAlpha(float a) { alpha = a; }
  std::string TypeName() const override { return "CanvasGroup"; }

  // Product of the alphas of the groups on `object` and its ancestors.
  static float AlphaOf(const GameObject* object);
  // False when a group on the object or an ancestor is not interactable (or blocks nothing).
  static bool InteractableOf(const GameObject* object);
  static bool BlocksRaycastsOf(const GameObject* object);
};

}  // namespace engine
