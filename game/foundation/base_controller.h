// The base of a screen's controller: a scene singleton that makes the process-wide game-master object
// from its template once, and asks the music player for the screen's music when it starts.
//
//   class HomeController : public game::BaseController<HomeController> { ... };
//
// A derived class that overrides Awake or Start calls the base first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/resources.h"
#include "game/foundation/singleton.h"

namespace game {

struct ScreenMusic {
  // Plays a music type (0: none) unless it is already playing; the music player connects it.
  static inline std::function<void(int32_t type)> play;
};

template <class T>
class BaseController : public Singleton<T> {
 public:
  engine::Prefab gameMaster;  // template of the process-wide game-master object (empty: none)
  std::string sceneName;
  int32_t music = 0;          // the screen's music type (0: none)

 protected:
  void Awake() override {
    Singleton<T>::Awake();
    if (!gameMaster.path.empty() && !GameMasterMade()) {
      GameMasterMade() = true;
      gameMaster.Instantiate();
    }
    // The preference wrapper stores every value in plain form: there is no cipher to switch off.
  }
  void Start() override {
    if (music != 0 && ScreenMusic::play) ScreenMusic::play(music);
  }

 private:
  static bool& GameMasterMade() {
    static bool made = false;
    return made;
  }
};

}  // namespace game
