// Tab pages: one button per page; selecting a tab shows its page, gives its button the selected look
// and colours its label (the button's first child). Buttons with a Button component select their tab
// when clicked (with the click sound).
//
//   tab->tabButtons = {planesTab, airlinesTab};
//   tab->tabContents = {planesPage, airlinesPage};
//   tab->TabChanged(0);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite.h"

namespace game {

class TabBehaviour : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> tabButtons;   // each with an Image; label = first child
  std::vector<engine::Ref<engine::GameObject>> tabContents;  // one page per button
  engine::SpritePtr selectedSprite;
  engine::SpritePtr unselectedSprite;
  engine::Color selectColor = engine::Color::White();  // the selected tab's label
  engine::Color unselectColor = engine::Color::White();
  int32_t currentTab = 0;

  // Selects tab `index` without a sound.
  void TabChanged(int32_t index);
  // The same after the button click sound.
  void SetCurrentTab(int32_t index);
  int32_t GetCurrentTabIndex() const { return currentTab; }

  // Per-tab steps of TabChanged, in slot order.
  virtual void TabVisible(int32_t index) {}
  virtual void TabSelected(int32_t index);
  virtual void TabUnselected(int32_t index);

  std::string TypeName() const override { return "TabBehaviour"; }

 protected:
  void Start() override;

 private:
  void Look(int32_t index, bool selected);
  bool wired_ = false;
};

}  // namespace game
