// The game's settings record and the component that holds it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct GameConfig {
  int32_t rewardedVideoAmount = 10;  // rubies per rewarded video of the ruby button
  std::string androidPackageID = "com.aerodrome.game";
  std::string iosAppID;     // store identifiers on the other platforms (none published yet)
  std::string amazonAppID;
  float offlineEarningRate = 50.0f;  // percent of the earning rate paid per second away
};

class ConfigController {
 public:
  // The process-wide settings record.
  static GameConfig& Config();
  // Restores the shipped values (tests).
  static void ResetForTests();
};

}  // namespace game
