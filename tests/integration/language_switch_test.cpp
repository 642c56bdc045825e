// A language switch from the settings tab of the career dialog on the real home screen: the base
// screen is rebuilt in the new language with the same field, dialogs come back in the new language,
// the closing tip speaks it, and offline earnings are not offered a second time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/animation/animator.h"
#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/prefs_store.h"
#include "engine/screen.h"
#include "engine/test_harness.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/encrypted_prefs.h"
#include "game/economy/currency_controller.h"
#include "game/economy/game_data.h"
#include "game/screens/home_controller.h"
#include "game/screens/language_switch_hooks.h"
#include "game/screens/parking_manager.h"
#include "game/screens/parking_place.h"
#include "game/screens/plane.h"
#include "game/core/c_utils.h"
#include "game/core/utils.h"
#include "game/localization/language_startup.h"
#include "game/localization/localized_dict.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"
#include "game/client/mod_menu.h"

namespace {

using namespace game;
using engine::Vec2;

// Runs the game headless against a throwaway preference store and drives it with simulated taps.
// SetUp opens the store, installs the engine services and clears the game's static state; the test
// then seeds a save, starts the language and opens the home screen. Taps become pointer events at
// canvas positions, and stepping the harness lets the game react to them. The checks look objects
// up by name or through the current singletons, so after the switch they read the rebuilt screen
// and not the old one.
class LanguageSwitchOnHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a store.
    dir = std::filesystem::temp_directory_path() / ("aero_lang_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    engine::Screen::SetSize(1080, 1920);
    engine::Options o;
    o.headless = true;
    engine::InstallInput(o);
    engine::InstallAnimation();
    engine::InstallLayout();
    engine::Tweens::Install();
    // The device language outlives a single test, so it is saved here and put back in TearDown.
    savedDeviceLang = engine::Device::Language();
    engine::Device::SetLanguage("en");
    Reset();
  }
  void TearDown() override {
    // The order matters: the world is cleared while the store is still open, and the store is
    // closed before its directory is deleted.
    engine::World::Get().Reset();
    Reset();
    engine::Device::SetLanguage(savedDeviceLang);
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
  }
  static void Reset() {
    Utils::ResetForTests();
    CurrencyController::ResetForTests();
    GameData::ResetForTests();
    LanguageSwitchHooks::Reset();
    HomeController::CheckOffline = true;
    LocalizedDict::Ins().UnLoad();
    Localization::ResetForTests();
    engine::Input::Reset();
    // A constant draw makes everything that depends on chance repeat from run to run.
    Utils::SetRandomDraw([] { return 99; });
  }
  void Step(int frames = 1) { harness.Step(1.f / 60.f, frames); }
  void Seconds(double s) { harness.StepSeconds(s); }
  // Aims at the centre of the named element's rectangle. Press and release each get a frame of
  // their own, so input sees two separate states. A missing element ends only this helper, and the
  // test goes on.
  void Tap(const std::string& name) {
    engine::GameObject* g = engine::GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    auto* rt = dynamic_cast<engine::RectTransform*>(g->transform());
    Vec2 p = rt->GetComponentInParent<engine::Canvas>()->CanvasToPixel(rt->WorldRect().center());
    engine::Input::InjectPointerDown(p);
    Step();
    engine::Input::InjectPointerUp(p);
    Step();
  }
  // Compares whole strings, not parts of them. A missing root also gives false, so a negative
  // check means something only next to a positive one on the same root.
  static bool ShowsText(const std::string& root, const std::string& text) {
    engine::GameObject* g = engine::GameObject::Find(root);
    if (!g) return false;
    for (engine::Text* t : g->GetComponentsInChildren<engine::Text>(true))
      if (t->text == text) return true;
    return false;
  }
  // The guide's buy hint inside the home screen (hidden once the tutorial is done).
  static std::string BuyHint() {
    engine::GameObject* base = engine::GameObject::Find("BaseUI");
    if (!base) return "";
    // Many labels can be called "Text", so the grandparent's name picks the right one.
    for (engine::Text* t : base->GetComponentsInChildren<engine::Text>(true))
      if (t->gameObject()->name() == "Text" && t->transform()->parent()->parent()->gameObject()->name() == "BuyGuide")
        return t->text;
    return "";
  }
  static Plane* PlaneAt(int i) { return ParkingManager::Ins->GetPlace(i)->GetPlane(); }

  std::filesystem::path dir;
  std::string savedDeviceLang;
  engine::TestHarness harness;
};

TEST_F(LanguageSwitchOnHome, RebuildsTheHomeScreenInTheNewLanguageAndKeepsTheField) {
  engine::PlayerPrefs::SetString(HomeController::kSaveKey,
                                 "{\"listPlanes\":[{\"level\":3,\"flying\":true,\"parkingIndex\":0},"
                                 "{\"level\":1,\"flying\":false,\"parkingIndex\":1}],\"listBoxes\":[]}");
  Utils::SetReturnedPlane();  // tutorial done
  // The stamp must come before the clock moves: 3600 s then lie between it and the start, enough
  // for an offer.
  CUtils::SetActionTime("offline_earning");
  harness.clock.Advance(3600);  // an hour away

  InitLanguageAtStartup();
  ASSERT_EQ(Localization::Language(), LanguageEnum::en);
  // Read while English is active, as the same key gives the French text later.
  const std::string englishHint = LocalizedUtil::t("BuyGuide_Tip");
  ModMenu::Create();
  ModMenu::Ins->Overlay({"UI/BaseUI"});
  Seconds(2);
  ASSERT_NE(HomeController::Ins, nullptr);
  ASSERT_NE(engine::GameObject::Find("OfflineEarning"), nullptr);  // offered once, then claimed
  Tap("ClaimButton");
  Seconds(0.6);
  EXPECT_EQ(BuyHint(), englishHint);
  // Kept only to compare addresses after the rebuild, never dereferenced.
  HomeController* before = HomeController::Ins;

  // The shop once in English, so that the pool keeps an English instance.
  Tap("ShopButton");
  Seconds(0.6);
  EXPECT_TRUE(ShowsText("ShopDialog", LocalizedUtil::t("MainBaseDialog_Shop")));
  ModMenu::Ins->Back(false);  // pooled
  Seconds(0.6);

  Tap("CareerButton");
  Seconds(0.6);
  Tap("SettingTab");
  Seconds(0.2);
  Tap("LangFr");
  // Two frames are enough for the rebuild and leave the closing tip still there to read.
  Step(2);

  EXPECT_EQ(Localization::Language(), LanguageEnum::fr);
  EXPECT_EQ(EncryptedPrefs::GetString("lang"), "fr");
  EXPECT_EQ(engine::GameObject::Find("CareerDialog"), nullptr);
  ASSERT_NE(HomeController::Ins, nullptr);
  EXPECT_NE(HomeController::Ins, before);
  // Only the base screen's group is left, with no dialog above it.
  EXPECT_EQ(ModMenu::Ins->TopPageGroupCount(), 1);
  EXPECT_NE(BuyHint(), englishHint);
  // The inequality above would also hold for an empty hint; this equality rules that out.
  EXPECT_EQ(BuyHint(), LocalizedUtil::t("BuyGuide_Tip"));
  ASSERT_TRUE(CommonTip::Ins && CommonTip::Ins->Content);
  EXPECT_EQ(CommonTip::Ins->Content->text, LocalizedUtil::t("SwitchLangSucc"));

  // The same field, the flying plane still flying.
  ASSERT_TRUE(PlaneAt(0) && PlaneAt(1));
  EXPECT_EQ(PlaneAt(0)->level, 3);
  EXPECT_TRUE(PlaneAt(0)->flying);
  EXPECT_EQ(PlaneAt(1)->level, 1);

  // Longer than the two seconds in which the first offer appeared, so a second one would have had
  // time to open.
  Seconds(3);
  EXPECT_EQ(engine::GameObject::Find("OfflineEarning"), nullptr);  // not offered again

  Tap("ShopButton");
  Seconds(0.6);
  EXPECT_TRUE(ShowsText("ShopDialog", LocalizedUtil::t("MainBaseDialog_Shop")));
  // Catches an English label left over in the pooled instance, which the check for the French
  // title alone could miss.
  EXPECT_FALSE(ShowsText("ShopDialog", "Shop"));
}

}  // namespace
