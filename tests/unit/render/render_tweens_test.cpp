// Fade and colour tweens of sprites, graphics and canvas groups reach their end values.
#include <gtest/gtest.h>

#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::testing {
namespace {

// Starts four half-second tweens on different component types, checks one of them midway, then
// steps past the end and compares the final values.
TEST(RenderTweensTest, FadesAndColoursReachTheirEnds) {
  TestHarness h;
  Tweens::Install();
  auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  auto* img = CreateUIObject("Image")->AddComponent<Image>();
  auto* text = CreateUIObject("Text")->AddComponent<Text>();
  auto* group = CreateUIObject("Group")->AddComponent<CanvasGroup>();
  DOFade(sr, 0.25f, 0.5f);
  DOColor(img, Color(1, 0, 0, 1), 0.5f);
  DOFade(text, 0, 0.5f);
  // Linear easing puts the alpha about halfway to 0.5 after 0.25 s, strictly between the bounds
  // checked below.
  DOFade(group, 0.5f, 0.5f).SetEase(Ease::Linear);
  h.StepSeconds(0.25);
  EXPECT_GT(group->alpha, 0.5f);
  EXPECT_LT(group->alpha, 1.f);
  // 0.25 + 0.4 = 0.65 s, past the 0.5 s duration, so each tween must have settled on its end
  // value.
  h.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(sr->color.a, 0.25f);
  EXPECT_EQ(img->color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(text->color.a, 0);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

}  // namespace
}  // namespace engine::testing
