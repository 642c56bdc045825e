/*
 * Serves one settings record, built on first use and reset in place, so references to it stay
 * valid.
 */
#include "game/core/game_config.h"

namespace game {

GameConfig& ConfigController::Config() {
  static GameConfig config;
  return config;
}

void ConfigController::ResetForTests() { Config() = GameConfig(); }

}  // namespace game
