#include "game/shooter/score.h"

#include <cmath>

#include "engine/time.h"
#include "engine/ui/text.h"
#include "game/localization/localized_util.h"
#include "game/shooter/shooter_events.h"

namespace game {

void GameManager::AddScore(int32_t enemyScore) {
  Score += enemyScore;
  EventManager::playScoreChanged.Emit(Score);
}

void UITopScore::Start() {
  Keep(EventManager::playScoreChanged.Connect([this](int32_t score) {
    if (scoreText) scoreText->SetText(LocalizedUtil::t("Arcade_Score", score));
  }));
}

void BGMoveMent::Start() { _startPos = transform()->position(); }

void BGMoveMent::Update() {
  float offset = static_cast<float>(std::fmod(engine::Time::time() * speed, static_cast<double>(tileSizeZ)));
  transform()->SetPosition(_startPos - engine::Vec3(0, offset, 0));
}

}  // namespace game
