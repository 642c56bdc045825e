// The plane shop "UI/ShopDialog": a planes tab (a recycling list with one cell per plane level) and
// an airlines tab selling airline levels 2 to 6 for rubies.
//
//   ShopDialog::Show();   // from the home screen's shop button
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class RecyclingList;
class Text;
}  // namespace engine

namespace game {

class AirlineItem;
class TabBehaviour;

class ShopDialog : public UIBehaviour {
 public:
  static constexpr float kScrollSeconds = 0.2f;

  std::vector<engine::Ref<AirlineItem>> airlineItems;  // in airline order
  engine::Ref<TabBehaviour> tab;
  engine::Ref<engine::RecyclingList> scroller;
  engine::Ref<engine::Text> rubyBalance;  // the player's rubies, beside the airline offers

  static void Show();

  void OnUIShow(const UIArgs& args) override;
  // However the shop closes (its button or the back key), gift boxes drop again.
  void OnUIClose() override;
  void UpdatePlaneItems();
  void UpdateAirlineItems();
  void BuyAirline(int32_t level);
  void CloseDialog();

  std::string TypeName() const override { return "ShopDialog"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowRubies();
  int32_t rubyListener_ = 0;
};

}  // namespace game
