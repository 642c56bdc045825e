/*
 * Holds the one shared set of entries, created on first use.
 */
#include "game/field/field_features.h"

namespace game {

FieldFeatures& FieldFeatures::Ins() {
  static FieldFeatures features;
  return features;
}

}  // namespace game
