// The home screen with its feature dialogs: a mid-game field opened on its own store, the chance
// draws scripted one by one, taps on dialog buttons by name, and the last tip.
#pragma once

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "home_fixture.h"
#include "engine/device.h"
#include "engine/ui/text.h"
#include "game/client/desktop_services.h"
#include "game/screens/gift_box_controller.h"
#include "game/screens/home_controller.h"
#include "game/localization/localized_util.h"
#include "game/widgets/common_tip.h"

namespace feature_test {

using namespace game;

class FeatureFixture : public HomeFixture {
 protected:
  void TearDown() override {
    if (desktopAds_) {
      DesktopServices::Uninstall();
      engine::Device::ResetForTests();
    }
    HomeFixture::TearDown();
  }
  // The desktop plug-in answers the ads from here on, scripted by native.json's "Ads" object (for
  // example {"VideoReady": false} or {"VideoOutcome": "closed"}); videos last a second. Call before
  // OpenWith.
  void UseDesktopAds(const std::string& ads) {
    std::ofstream(dir / "native.json") << "{\"Ads\": " << ads << "}";
    engine::DeviceOptions d;
    d.dataDir = dir.string();
    ASSERT_TRUE(engine::Device::Init(d));
    DesktopServices::Install();
    platform::AnalyticsSdk::SetIns(client.analytics);
    desktopAds_ = true;
  }
  // The video outcomes as native.json scripts them, with their names for traces.
  struct Outcome {
    const char* name;
    const char* ads;
    bool rewarded;
    const char* tip;  // the tip left, "" for none
  };
  static std::vector<Outcome> Outcomes() {
    return {{"completed", R"({"VideoSeconds": 1, "CloseAfterSeconds": 0.5})", true, ""},
            {"closed early", R"({"VideoSeconds": 1, "CloseAfterSeconds": 0.5, "VideoOutcome": "closed"})", false,
             "Watch_Ad_Not_Complete"},
            {"failed", R"({"VideoOutcome": "failed"})", false, "Watch_Ad_Not_Complete"},
            {"none ready", R"({"VideoReady": false})", false, "WatchAd_NoVideo"}};
  }
  // Starts over on an empty store for the next case of a table.
  void Fresh() {
    engine::World::Get().Reset();
    if (desktopAds_) {
      DesktopServices::Uninstall();
      engine::Device::ResetForTests();
      desktopAds_ = false;
      ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "prefs.db").string()));
    }
    ResetGame();
    engine::PlayerPrefs::DeleteAll();
    client.analytics->records.clear();
    if (CommonTip::Ins && CommonTip::Ins->Content) CommonTip::Ins->Content->text.clear();
  }
  // The analytics events sent, as "id key=value" lines (text values only).
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& r : client.analytics->records) {
      if (r.kind != "event") continue;
      std::string line = r.name;
      for (const auto& [k, v] : r.params)
        if (auto* t = std::get_if<std::string>(&v)) line += " " + k + "=" + *t;
      out.push_back(line);
    }
    return out;
  }
  // The tutorial done, `places` slots, the field record, and the player level; gift-box drops paused
  // unless `drops`.
  void OpenWith(const std::string& field, int32_t places = 8, int32_t playerLevel = 8, bool drops = false) {
    Utils::SetBuyedPlane(2);
    Utils::SetMergedPlane();
    Utils::SetRunnedPlane();
    Utils::SetReturnedPlane();
    Utils::SetNumOfPlaces(places);
    Utils::SetPlayerLevel(playerLevel);
    Utils::SetPassLevelPoint(1000000);  // no level-up in the middle of a test
    for (int32_t level = 2; level <= 20; ++level) Utils::SetUnlockedPlaneLevel(level);  // no new-plane dialog
    engine::PlayerPrefs::SetString("saved_list_planes", field);
    Open();
    if (!drops && GiftBoxController::Ins) GiftBoxController::Ins->pause = true;
  }
  // The next draws of the 0..99 chances (a draw below p makes a p % chance true); 99 after them.
  void Draws(std::vector<int32_t> draws) {
    auto queue = std::make_shared<std::deque<int32_t>>(draws.begin(), draws.end());
    Utils::SetRandomDraw([queue] {
      if (queue->empty()) return 99;
      int32_t d = queue->front();
      queue->pop_front();
      return d;
    });
  }
  void TapUI(const std::string& name) {
    ASSERT_NE(engine::GameObject::Find(name), nullptr) << name;
    Tap(PixelOfUI(name));
  }
  // An object by name, or by a path below a named object ("GiftBoxDialog/Panel/Title/Label").
  static engine::GameObject* Get(const std::string& path) {
    size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* g = Get(path);
    return g && g->activeInHierarchy();
  }
  static std::string LastTip() {
    return CommonTip::Ins && CommonTip::Ins->Content ? CommonTip::Ins->Content->text : std::string();
  }
  static std::string TextOf(const std::string& path) {
    engine::GameObject* g = Get(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
  }
  static std::string Planes(int32_t count) {
    std::string s = "{\"listPlanes\":[";
    for (int32_t i = 0; i < count; ++i)
      s += std::string(i ? "," : "") + "{\"level\":" + std::to_string(i % 2 ? 3 : 2) + ",\"flying\":false,\"parkingIndex\":" +
           std::to_string(i) + "}";
    return s + "],\"listBoxes\":[]}";
  }

 private:
  bool desktopAds_ = false;
};

}  // namespace feature_test

using feature_test::FeatureFixture;
