/*
 * Keeps a row of tab buttons and their pages in step, paired by index. Start reads the current tab
 * from the pages' active state and wires the buttons; a click goes through SetCurrentTab to
 * TabChanged, which visits the slots in order and switches page and button look for each.
 */
#include "game/screens/tab_behaviour.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/shop_home_calls.h"

namespace game {

void TabBehaviour::Start() {
  // The first page that is active is the current one (the page count when none is).
  currentTab = static_cast<int32_t>(tabContents.size());
  // This only reads the state: pages and button looks stay as they are until TabChanged runs.
  for (size_t i = 0; i < tabContents.size(); ++i)
    if (tabContents[i] && tabContents[i]->activeSelf()) {
      currentTab = static_cast<int32_t>(i);
      break;
    }
  // The flag keeps a further Start from adding second listeners, which would play the sound and
  // change the tab twice per click.
  if (wired_) return;
  wired_ = true;
  engine::Ref<TabBehaviour> self(this);
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    if (!tabButtons[i]) continue;
    if (auto* button = tabButtons[i]->GetComponent<engine::Button>()) {
      auto index = static_cast<int32_t>(i);
      button->onClick.AddListener([self, index] {
        if (self) self->SetCurrentTab(index);
      });
    }
  }
}

void TabBehaviour::TabChanged(int32_t index) {
  currentTab = index;
  // With three tabs and index 1, slot 0 is switched off, slot 1 on and slot 2 off. An index that
  // matches no slot switches them all off.
  for (size_t i = 0; i < tabButtons.size(); ++i) {
    auto tab = static_cast<int32_t>(i);
    TabVisible(tab);
    if (tab == index) TabSelected(tab);
    else TabUnselected(tab);
  }
}

void TabBehaviour::SetCurrentTab(int32_t index) {
  home_calls::PlayButtonSound();
  TabChanged(index);
}

void TabBehaviour::TabSelected(int32_t index) {
  // A negative index becomes a huge unsigned value, so the one comparison with the size rejects it
  // as well.
  auto i = static_cast<size_t>(index);
  if (i < tabContents.size() && tabContents[i]) tabContents[i]->SetActive(true);
  Look(index, true);
}

void TabBehaviour::TabUnselected(int32_t index) {
  auto i = static_cast<size_t>(index);
  if (i < tabContents.size() && tabContents[i]) tabContents[i]->SetActive(false);
  Look(index, false);
}

void TabBehaviour::Look(int32_t index, bool selected) {
  auto i = static_cast<size_t>(index);
  if (i >= tabButtons.size() || !tabButtons[i]) return;
  engine::GameObject* button = tabButtons[i].get();
  if (auto* image = button->GetComponent<engine::Image>()) {
    const engine::SpritePtr& sprite = selected ? selectedSprite : unselectedSprite;
    // A sprite that is not set leaves the button's image alone; the label's colour still changes.
    if (sprite) image->sprite = sprite;
  }
  if (button->transform()->childCount() > 0)
    if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
      label->color = selected ? selectColor : unselectColor;
}

}  // namespace game
