// The steps of a language switch that belong to the home screen and the tips. Each part
// fills in its step when it is set up (and clears it when it goes away); a step left empty is skipped.
// The closing tip is the common one-line tip unless replaced.
//
//   LanguageSwitchHooks::Ins().saveGame = [] { if (HomeController::Ins) HomeController::Ins->SaveGame(); };
#pragma once

#include <functional>
#include <string>

namespace game {

// CommonTip::Show.
void ShowCommonTip(const std::string& text);

struct LanguageSwitchHooks {
  std::function<void()> saveGame;           // save the field through the home controller
  std::function<void()> hideTips;           // hide the home controller's tip and buy tip
  std::function<void()> clearOfflineCheck;  // the rebuilt home screen must not offer offline earnings again
  std::function<void(const std::string& text)> showTip = ShowCommonTip;  // the one-line tip

  static LanguageSwitchHooks& Ins();
  static void Reset() { Ins() = LanguageSwitchHooks{}; }
};

}  // namespace game
