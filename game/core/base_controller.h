// The base of a screen's controller: a scene singleton that makes the process-wide game-master object
// from its template when none exists (it then survives scene loads), and asks the music player for the
// screen's music when it starts.
//
//   class HomeController : public game::BaseController<HomeController> { ... };
//
// A derived class that overrides Awake or Start calls the base first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/resources.h"
#include "game/core/singleton.h"

namespace game {

struct ScreenMusic {
  // Plays a music type (0: none) unless it is already playing; the music player connects it.
  static inline std::function<void(int32_t type)> play;
};

// The process-wide game-master object, shared by every screen's controller.
inline engine::Ref<engine::GameObject>& ProcessGameMaster() {
  static engine::Ref<engine::GameObject> master;
  return master;
}

template <class T>
class BaseController : public Singleton<T> {
 public:
  engine::Prefab gameMaster;  // template of the process-wide game-master object (empty: none)
  std::string sceneName;
  int32_t music = 0;          // the screen's music type (0: none)

 protected:
  void Awake() override {
    Singleton<T>::Awake();
    // Made when none exists in the process: once, and again after a restart destroyed every root.
    engine::Ref<engine::GameObject>& made = ProcessGameMaster();
    if (!gameMaster.path.empty() && !made) {
      made = engine::Ref(gameMaster.Instantiate());
      if (made) engine::DontDestroyOnLoad(made.get());
    }
  }
  void Start() override {
    if (music != 0 && ScreenMusic::play) ScreenMusic::play(music);
  }
};

}  // namespace game
