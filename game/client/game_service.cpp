/*
 * Holds the game's offline side of the service: a started flag and the listeners for delivered
 * configurations. Start takes no values from the configuration it is given, and both address calls
 * answer with empty text. Subscribers are kept in subscription order and called in that order by
 * DeliverConfig.
 */
#include "game/client/game_service.h"

#include <utility>
#include <vector>

namespace game {
namespace {

struct State {
  bool started = false;
  std::vector<std::pair<int32_t, GameService::ConfigListener>> listeners;
  int32_t next = 1;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void GameService::Start(const OrvaneConfig&) { S().started = true; }
void GameService::SetAccount(const std::string&, const std::string&) {}
void GameService::SetTodayValid() {}
std::string GameService::CheckUpdateURL() { return {}; }
std::string GameService::FeedbackURL() { return {}; }
bool GameService::Started() { return S().started; }

int32_t GameService::SubscribeConfig(ConfigListener listener) {
  S().listeners.emplace_back(S().next, std::move(listener));
  return S().next++;
}

void GameService::UnsubscribeConfig(int32_t id) {
  std::erase_if(S().listeners, [id](const auto& l) { return l.first == id; });
}

void GameService::DeliverConfig(const JObjectPtr& config) {
  // Iterating a copy lets a listener subscribe or unsubscribe during delivery without invalidating
  // the loop.
  auto copy = S().listeners;
  for (auto& [id, fn] : copy) fn(config);
}

void GameService::ResetForTests() { S() = State{}; }

}  // namespace game
