/*
 * Fits the arcade camera to the screen and keeps the round's display current. The camera size and
 * the play area's width come from the same arithmetic on the screen's shape. Each frame the
 * controller polls the player, the weapon controller and the score, refreshes the cues, hearts and
 * weapon label, and sets the spawner's pace. Once the player is gone it settles the best score and
 * opens the final panel. Leaving and replaying share one flag, so only the first of them takes
 * effect.
 */
#include "game/shooter/shooter_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localization/localized_util.h"
#include "game/shooter/enemy.h"
#include "game/shooter/player.h"
#include "game/shooter/score.h"
#include "game/shooter/shooter_data.h"
#include "game/shooter/weapons.h"

namespace game {

// ---------------------------------------------------------------- camera

float ShooterCamera::SizeFor(int width, int height) {
  if (width <= 0 || height <= 0) return kMinHalfHeight;
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The larger need wins, so neither minimum is cut: 1080 by 1920 needs 2.8 / 0.5625 = 4.98 and
  // stays at 5.6, while 1080 by 2400 needs 2.8 / 0.45 = 6.22.
  return std::max(kMinHalfHeight, kMinHalfWidth / aspect);
}

float ShooterCamera::PlayHalfWidth(int width, int height) {
  if (width <= height || height <= 0) return kPhoneHalfWidth;
  // Clear of the screen's sides by a plane's width.
  const float visible = SizeFor(width, height) * static_cast<float>(width) / static_cast<float>(height);
  // At 1200 by 1000 the visible half width is 5.6 * 1.2 = 6.72, which gives 5.82; at 1920 by 1080
  // it is 9.96 and the cap of 6 applies.
  return std::clamp(visible - 0.9f, kPhoneHalfWidth, kWideHalfWidth);
}

float ShooterCamera::PlayHalfWidth() { return PlayHalfWidth(engine::Screen::width(), engine::Screen::height()); }

void ShooterCamera::Awake() { LateUpdate(); }

void ShooterCamera::LateUpdate() {
  // The stored size starts at -1, so the call from Awake sizes the camera at once; later calls act
  // only when the screen changes.
  if (w_ == engine::Screen::width() && h_ == engine::Screen::height()) return;
  w_ = engine::Screen::width();
  h_ = engine::Screen::height();
  if (auto* cam = GetComponent<engine::Camera>()) cam->orthographicSize = SizeFor(w_, h_);
}

// ---------------------------------------------------------------- screen

void ShooterScreen::Awake() { Ins = this; }

void ShooterScreen::OnDestroy() {
  // Another screen may have claimed Ins in its own Awake by now, so only the current holder clears
  // it.
  if (Ins == this) Ins = nullptr;
}

void ShooterScreen::Start() {
  engine::Time::SetTimeScale(1);
  if (bestText) bestText->SetText(LocalizedUtil::t("Arcade_Best", ModGame::BestScore()));
  if (slowCue) slowCue->SetActive(false);
  if (gameOver) gameOver->SetActive(false);
  if (startHint) startHint->SetActive(true);
  ShowWeapon();
}

bool ShooterScreen::IsSlowCueShown() const { return slowCue && slowCue->activeSelf(); }

void ShooterScreen::Update() {
  if (leaving_) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    Leave();
    return;
  }
  Player* p = player.get();
  if (p && p->isPress) touched_ = true;
  ShowPrompts(engine::FocusNavigator::remoteMode() || (p && p->KeySteering()));
  if (startHint) startHint->SetActive(!touched_ && !over_);
  // Slow needs an earlier touch, so this cue and the start hint are never up together.
  bool slow = p && !p->IsDestroying() && touched_ && !p->isPress && !over_;
  if (slowCue && slowCue->activeSelf() != slow) slowCue->SetActive(slow);
  if (slow && slowPrompt) {
    // The prompt breathes on real time, since game time crawls.
    float a = 0.55f + 0.45f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 4.f);
    slowPrompt->color.a = a;
  }
  for (size_t i = 0; i < hearts.size(); ++i)
    if (hearts[i]) {
      bool full = p && static_cast<int32_t>(i) < p->hearts;
      hearts[i]->color = full ? engine::Color::White() : engine::Color(0.35f, 0.33f, 0.45f, 0.6f);
    }
  ShowWeapon();
  // The pace rises with the score: groups come sooner and grow up to three enemies.
  if (spawner && GameManager::Ins) {
    int32_t score = GameManager::Ins->Score;
    // Score 400 gives 2.6 - 0.5 = 2.1, and the floor of 1.4 is reached at 960. The count uses
    // integer division: 3 up to 599, 4 from 600.
    spawner->Interval = std::max(1.4f, 2.6f - static_cast<float>(score) / 800.f);
    spawner->Count = 3 + std::min(1, score / 600);
  }
  if (!over_ && (!p || p->IsDestroying())) ShowGameOver();
}

// The prompts say "hold OK" for a remote, keys or a gamepad and "touch" for a finger.
void ShooterScreen::ShowPrompts(bool keys) {
  // The flag starts false, so a round played by touch alone writes nothing here and keeps the
  // texts the scene was built with.
  if (keys == keyPrompts_) return;
  keyPrompts_ = keys;
  if (startHintText) startHintText->SetText(LocalizedUtil::t(keys ? "Arcade_HoldOkToFly" : "Arcade_HoldToFly"));
  if (startFinger) startFinger->SetActive(!keys);
  if (slowPrompt) slowPrompt->SetText(LocalizedUtil::t(keys ? "Arcade_OkToFly" : "Arcade_TouchToFly"));
}

void ShooterScreen::ShowWeapon() {
  WeaponController* wc = WeaponController::Ins;
  if (!wc || !weaponText) return;
  // The remembered count starts at -1 and the controller's at 0, so the first call gets past this
  // check.
  if (wc->changes == weaponChanges_) return;
  weaponChanges_ = wc->changes;
  Weapon* w = wc->usingWeapon.get();
  if (!w) return;
  weaponText->SetText(LocalizedUtil::t(w->NameKey()) + "  " + LocalizedUtil::t("Arcade_Level", w->Level));
}

void ShooterScreen::ShowGameOver() {
  over_ = true;
  engine::Time::SetTimeScale(1);
  int32_t score = GameManager::Ins ? GameManager::Ins->Score : 0;
  // Read before the score is offered, so the panel can still show the mark that stood before this
  // round.
  int32_t before = ModGame::BestScore();
  bool best = ModGame::OfferScore(score);
  if (finalScoreText) finalScoreText->SetText(LocalizedUtil::t("Arcade_FinalScore", score));
  if (finalBestText)
    finalBestText->SetText(best ? LocalizedUtil::t("Arcade_NewBest") : LocalizedUtil::t("Arcade_Best", before));
  if (bestText) bestText->SetText(LocalizedUtil::t("Arcade_Best", ModGame::BestScore()));
  if (slowCue) slowCue->SetActive(false);
  if (startHint) startHint->SetActive(false);
  if (gameOver) gameOver->SetActive(true);
}

void ShooterScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  if (GameManager::Ins) ModGame::OfferScore(GameManager::Ins->Score);
  ModGame::ReturnToField();
}

void ShooterScreen::PlayAgain() {
  if (leaving_) return;
  leaving_ = true;
  if (GameManager::Ins) ModGame::OfferScore(GameManager::Ins->Score);
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(ModGame::kSceneName);
}

}  // namespace game
