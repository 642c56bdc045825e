/*
 * Moves or turns an object a little each frame, scaled by the frame's time so speed does not
 * depend on frame rate, and switches a loading line on or off with its text.
 */
#include "game/widgets/simple_motion.h"

#include "engine/time.h"
#include "engine/ui/text.h"

namespace game {

void Move::Update() {
  transform()->SetLocalPosition(transform()->localPosition() + speed * engine::Time::deltaTime());
}

void Rotate::Update() {
  float dt = timeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  transform()->SetLocalEulerAngles(transform()->localEulerAngles() + eulerAngle * dt);
}

// Null hides the object; an empty string still shows it.
void LoadingItem::SetText(const std::string* text) {
  if (!text) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  engine::Text* t = Text.get();
  if (!t) t = GetComponentInChildren<engine::Text>(true);
  if (t) t->SetText(*text);
}

}  // namespace game
