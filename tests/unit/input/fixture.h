// A world on a manual clock with input, contacts, animators and layout installed.
#pragma once

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/runtime/input_module.h"
#include "engine/physics/physics_2d.h"
#include "engine/screen.h"
#include "tests/support/test_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"

class InputWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    engine::InstallInput(engine::Options{});
    engine::InstallAnimation();
    engine::InstallLayout();
    engine::Input::Reset();
  }
  void TearDown() override { engine::Input::Reset(); }

  engine::Canvas* MakeCanvas(const std::string& name, int order = 0) {
    engine::GameObject* g = engine::CreateUIObject(name);
    auto* c = g->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    return c;
  }
  // A UI image of `size` at `pos` (canvas units from the canvas centre).
  engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* g = engine::CreateUIObject(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(g->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return g->AddComponent<engine::Image>();
  }
  // A press and release at a canvas point of `canvas`.
  void Tap(engine::Canvas* canvas, engine::Vec2 canvasPoint) {
    engine::Vec2 px = canvas->CanvasToPixel(canvasPoint);
    engine::Input::InjectPointerDown(px);
    engine::Input::InjectPointerUp(px);
    h.Step();
  }

  engine::TestHarness h;
};
