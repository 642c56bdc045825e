// The atlases the game ships, each with the function that draws its sprites.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/art/atlas_packer.h"

namespace art {

struct ArtSet {
  std::string name;
  std::function<std::vector<Sprite>()> make;
  int sheetColumns;
};

const std::vector<ArtSet>& ArtSets();

std::vector<Sprite> UiSprites();
std::vector<Sprite> AvatarSprites();
std::vector<Sprite> ShooterSprites();

}  // namespace art
