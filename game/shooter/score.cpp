/*
 * Keeps the arcade total, passes it to the score line through playScoreChanged, and scrolls the
 * background.
 */
#include "game/shooter/score.h"

#include <cmath>

#include "engine/time.h"
#include "engine/ui/text.h"
#include "game/shooter/shooter_events.h"

namespace game {

void GameManager::AddScore(int32_t enemyScore) {
  Score += enemyScore;
  EventManager::playScoreChanged.Trigger({Score});
}

void UITopScore::Start() {
  handler_ = EventManager::playScoreChanged.Register([this](const ShooterEvent::Args& args) {
    if (args.empty() || !scoreText) return;
    // The cast needs the exact type that AddScore sends; another type leaves the text unchanged.
    if (auto* s = std::any_cast<int32_t>(&args[0])) scoreText->SetText("Score:" + std::to_string(*s));
  });
}

void UITopScore::OnDestroy() {
  EventManager::playScoreChanged.Remove(handler_);
  handler_ = 0;
}

void BGMoveMent::Start() { _startPos = transform()->position(); }

void BGMoveMent::Update() {
  // Taken from total time, so no error builds up: after 4 s, 12 modulo 10.2 gives 1.8.
  float offset = static_cast<float>(std::fmod(engine::Time::time() * speed, static_cast<double>(tileSizeZ)));
  transform()->SetPosition(_startPos - engine::Vec3(0, offset, 0));
}

}  // namespace game
