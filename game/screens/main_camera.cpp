/*
 * Widens the view on tall screens once, when the component wakes; the earlier size is read first,
 * because the rule overwrites it.
 */
#include "game/screens/main_camera.h"

#include "engine/render/camera.h"
#include "engine/screen.h"

namespace game {

bool MainCamera::Apply(int width, int height, engine::Component* camera, engine::GameObject* background) {
  // Whole-number division: 1080 by 2160 gives 2 and passes, 1080 by 2159 gives 1 and changes
  // nothing.
  if (width <= 0 || height / width < 2) return false;
  if (auto* cam = dynamic_cast<engine::Camera*>(camera)) cam->orthographicSize = kTallSize;
  if (background) {
    engine::Vec3 s = background->transform()->localScale();
    background->transform()->SetLocalScale({s.x + 0.1f, s.y + 0.1f, s.z});
  }
  return true;
}

void MainCamera::Awake() {
  auto* cam = GetComponent<engine::Camera>();
  if (cam) builtSize_ = cam->orthographicSize;
  Apply(engine::Screen::width(), engine::Screen::height(), cam, bg.get());
}

}  // namespace game
