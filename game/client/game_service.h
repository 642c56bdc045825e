// Where the client layer meets game-service reporting (the OrvaneCenter of the online layer): the
// analytics module starts it, sets its account and marks a valid day through these calls, and the
// client configuration listens to the configuration it delivers (the cached one at its start, then a
// fresh one after each successful report).
//
// The reporting itself is built in game/online and replaces the bodies in game_service.cpp; until
// then the game runs offline: Start only keeps the configuration, and no server configuration is
// delivered, so the client configuration keeps its defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/foundation/jtoken.h"

namespace game {

class OrvaneConfig;

class GameService {
 public:
  using ConfigListener = std::function<void(JObjectPtr config)>;

  // OrvaneCenter.Init: starts reporting with the analytics module's configuration.
  static void Start(const OrvaneConfig& config);
  // OrvaneCenter.SetAccount / SetTodayValid.
  static void SetAccount(const std::string& id, const std::string& name);
  static void SetTodayValid();
  // The addresses the game service hands out (empty while there is none).
  static std::string CheckUpdateURL();
  static std::string FeedbackURL();

  // OrvaneCenter.OnConfigInited: listeners get each configuration the game service delivers.
  static int32_t SubscribeConfig(ConfigListener listener);
  static void UnsubscribeConfig(int32_t id);
  // Called by the reporting when it has a configuration (cached or fresh).
  static void DeliverConfig(const JObjectPtr& config);

  static bool Started();
  static void ResetForTests();
};

}  // namespace game
