/*
 * Keeps the total, shows it and scrolls the background. AddScore raises playScoreChanged, and
 * UITopScore, connected in Start, rewrites its line from that event.
 */
#include "game/shooter/score.h"

#include <charconv>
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
  const std::string format = LocalizedUtil::t("Arcade_Score");
  const size_t at = format.find("{0}");
  // "Score: {0}" passes: its first brace is at 7 and none follows from 10 on. Text with other
  // braces goes through LocalizedUtil at each change.
  plain_ = at != std::string::npos && format.find_first_of("{}", at + 3) == std::string::npos &&
           format.find_first_of("{}") == at;
  if (plain_) {
    before_ = format.substr(0, at);
    after_ = format.substr(at + 3);
    line_.reserve(before_.size() + after_.size() + 12);
  }
  Keep(EventManager::playScoreChanged.Connect([this](int32_t score) { Show(score); }));
}

void UITopScore::Show(int32_t score) {
  if (!scoreText) return;
  if (!plain_) {
    scoreText->SetText(LocalizedUtil::t("Arcade_Score", score));
    return;
  }
  // The longest int32_t, -2147483648, takes 11 characters, so the conversion always fits.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, score).ptr;
  line_.assign(before_).append(digits, end).append(after_);
  if (scoreText->text != line_) scoreText->SetText(line_);
}

void BGMoveMent::Start() { _startPos = transform()->position(); }

void BGMoveMent::Update() {
  // Measured from the start, not added up: at speed 3, after 4 s, 12 modulo 10.2 gives 1.8.
  float offset = static_cast<float>(std::fmod(engine::Time::time() * speed, static_cast<double>(tileSizeZ)));
  transform()->SetPosition(_startPos - engine::Vec3(0, offset, 0));
}

}  // namespace game
