// The career dialog "UI/CareerDialog": tab pages, the first one the player's statistics. Other pages
// (the settings with the language list, the arcade mode) are registered at start-up and get a tab
// after the statistics, in the order registered:
//
//   RegisterCareerTab("SettingTab", "CareerDialog_Setting",
//                     [](engine::RectTransform* page) { BuildSettings(page); });
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "game/widgets/ui_behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class StatsInfo;
class TabBehaviour;

class CareerDialog : public UIBehaviour {
 public:
  engine::Ref<StatsInfo> statsInfo;
  engine::Ref<TabBehaviour> tab;

  static void Show();
  void OnUIShow(const UIArgs& args) override;

  std::string TypeName() const override { return "CareerDialog"; }
};

// A page of the career dialog after the statistics: its tab button is named `name`, labelled with
// the text of `labelKey`; `build` fills the page (a stretched object inside the dialog's page area,
// 900 × 1000 design units). Registering a name again replaces its page and keeps its place.
using CareerTabBuilder = std::function<void(engine::RectTransform* page)>;
void RegisterCareerTab(std::string name, std::string labelKey, CareerTabBuilder build);

}  // namespace game
