/*
 * Builds the fixed table of sprite sets on the first call; sprites are drawn only when a set's
 * make runs.
 */
#include "tools/art/art_sets.h"

#include "tools/art/plane_art.h"

namespace art {

const std::vector<ArtSet>& ArtSets() {
  static const std::vector<ArtSet> sets = {
      {"SidePlane", SidePlaneSprites, 8},
      {"UpPlane", UpPlaneSprites, 10},
      {"UI", UiSprites, 8},
      {"Avatars", AvatarSprites, 8},
      {"Shooter", ShooterSprites, 6},
  };
  return sets;
}

}  // namespace art
