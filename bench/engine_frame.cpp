// One engine frame with 10,000 components updating (each touches its transform) and 1,000 running
// tweens (moves, scales and rotations, endless loops), on a manual clock. Prints the median frame.
// Also counts heap allocations made by the tween step, which should be none once tweens run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/test_harness.h"
#include "engine/tween/transform_tweens.h"

namespace {

class Drifter : public engine::Component {
 protected:
  void Update() override {
    engine::Transform* t = transform();
    engine::Vec3 p = t->localPosition();
    p.z += 0.0001f;
    t->SetLocalPosition(p);
  }
};

// Takes a copy, so sorting leaves the caller's samples in order. For an even count it returns the
// upper middle one, such as index 1000 of 2000; the vector must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace


int main(int argc, char** argv) {
  int frames = 2000;
  if (argc > 1) frames = std::max(50, std::atoi(argv[1]));
  engine::Log::SetEcho(false);
  engine::TestHarness h;
  engine::Tweens::Install();

  std::vector<engine::Transform*> transforms;
  transforms.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    engine::GameObject* g = engine::GameObject::Create("Obj");
    g->AddComponent<Drifter>();
    transforms.push_back(g->transform());
  }
  for (int i = 0; i < 1000; ++i) {
    engine::Transform* t = transforms[static_cast<size_t>(i) * 10];
    float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
    if (i % 10 < 7)
      engine::DOLocalMove(t, {static_cast<float>(i % 13), 3, 0}, d).SetLoops(-1, engine::LoopType::Yoyo);
    else if (i % 10 < 9)
      engine::DOScale(t, 1.5f, d).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
    else
      engine::DOLocalRotate(t, {0, 0, 360}, d, engine::RotateMode::FastBeyond360)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1);
  }

  const float dt = 1.f / 60.f;
  h.Step(dt, 120);  // warm-up: every component started, every tween running

  using Clock = std::chrono::steady_clock;
  std::vector<double> frameUs, tweenUs;
  frameUs.reserve(static_cast<size_t>(frames));
  tweenUs.reserve(static_cast<size_t>(frames));
  long tweenAllocations = 0;
  for (int i = 0; i < frames; ++i) {
    auto t0 = Clock::now();
    h.Step(dt);
    frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    // The tween step alone, over the same tweens.
    long before = bench::allocations.load();
    auto t1 = Clock::now();
    engine::Tweens::Update(dt, dt);
    tweenUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t1).count());
    tweenAllocations += bench::allocations.load() - before;
  }
  std::printf("frames %d, %d running tweens, tween step median %.1f us, %ld allocations in %d tween steps\n",
              frames, engine::Tweens::ActiveCount(), Median(tweenUs), tweenAllocations, frames);
  std::printf("FIGURE engine_frame_us %.1f us\n", Median(frameUs));
  engine::Tweens::KillAll();
  return 0;
}
