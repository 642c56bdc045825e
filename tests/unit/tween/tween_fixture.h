// A world on a manual clock with the tween step installed; frames of 0.125 s keep times exact.
#pragma once

#include <gtest/gtest.h>

#include "engine/object.h"
#include "tests/support/test_harness.h"
#include "engine/time.h"
#include "engine/tween/tween.h"

class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.125f;

  void SetUp() override {
    engine::Tweens::KillAll();
    engine::Tweens::Install();
    engine::Time::SetTimeScale(1);
    go = engine::GameObject::Create("Mover");
    t = go->transform();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::Time::SetTimeScale(1);
  }
  // Runs frames covering `seconds`.
  void Run(float seconds) { h.Step(kDt, static_cast<int>(seconds / kDt + 0.5f)); }

  engine::TestHarness h;
  engine::GameObject* go = nullptr;
  engine::Transform* t = nullptr;
};
