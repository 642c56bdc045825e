// Tearing down a big scene: 10,000 and then 40,000 objects, each with a component that owns a
// waiting routine and an endless tween of its transform, destroyed in one frame. The component
// kills its tweens by target as it goes, as the game's components do. Prints the time of the
// destroying frame; both routines and tweens are found by owner, so 4x the objects should cost
// about 4x the time, not 16x.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "tests/support/test_harness.h"
#include "engine/tween/transform_tweens.h"

namespace {

engine::Routine Idle() {
  for (;;) co_await engine::WaitForSeconds(1000.f);
}

class Owner : public engine::Component {
 protected:
  void Awake() override {
    StartRoutine(Idle());
    engine::DOLocalMove(transform(), {1, 2, 0}, 2.f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  void OnDestroy() override { engine::Tweens::Kill(transform()); }
};

// Microseconds of the frame that destroys `count` fresh objects (median of `runs`).
double DestroyFrameUs(engine::TestHarness& h, int count, int runs) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      engine::GameObject* g = engine::GameObject::Create("Owner");
      g->AddComponent<Owner>();
      objects.push_back(g);
    }
    h.Step(1.f / 60.f, 2);  // routines waiting, tweens running
    auto t0 = Clock::now();
    for (engine::GameObject* g : objects) engine::Destroy(g);
    h.Step(1.f / 60.f);
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (engine::World::Get().RoutineCount() != 0 || engine::Tweens::ActiveCount() != 0) {
      std::fprintf(stderr, "routines or tweens outlived their owners\n");
      std::exit(1);
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  engine::Log::SetEcho(false);
  engine::TestHarness h;
  engine::Tweens::Install();
  double small = DestroyFrameUs(h, 10000, runs);
  double large = DestroyFrameUs(h, 40000, runs);
  std::printf("destroying 40,000 objects takes %.2fx the time of 10,000\n", large / small);
  std::printf("FIGURE destroy_10k_us %.0f us\n", small);
  std::printf("FIGURE destroy_40k_us %.0f us\n", large);
  return 0;
}
