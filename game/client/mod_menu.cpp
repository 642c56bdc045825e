#include "game/client/mod_menu.h"

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/client/client.h"
#include "game/core/defines.h"
#include "game/client/patch_progress.h"
#include "game/core/res_manager.h"
#include "game/core/service_urls.h"
#include "game/core/jobject.h"
#include "game/core/jvalue.h"
#include "game/core/time_util.h"
#include "game/localization/localization.h"
#include "game/localization/localized_dict.h"
#include "game/localization/localized_util.h"
#include "game/localization/text_font_reassign.h"
#include "game/online/orvane_center.h"
#include "game/widgets/common_tip.h"
#include "game/widgets/dialog_skin.h"
#include "platform/json/json_number_text.h"

namespace game {

ModMenu* ModMenu::Create() {
  engine::BuildScope scope;
  engine::GameObject* root = engine::CreateUIObject("Canvas");
  root->AddComponent<engine::Canvas>();
  auto* menu = root->AddComponent<ModMenu>();
  // The version, small, on a canvas of its own drawn over the home screen (the home layout places it
  // where nothing else is); it hides while a dialog is open and in the arcade mode.
  engine::GameObject* versionRoot = engine::CreateUIObject("VersionCanvas");
  versionRoot->AddComponent<engine::Canvas>()->sortingOrder = 1;
  engine::Text* label = skin::Label("VersionLabel", versionRoot->transform(), "", {420, 44}, {}, 30,
                                    engine::Color(1.f, 1.f, 1.f, 0.7f), engine::TextAnchor::MiddleRight);
  label->raycastTarget = false;
  label->effect = engine::TextEffect::Outline;
  label->effectColor = engine::Color(0.1f, 0.08f, 0.2f, 0.6f);
  auto* rt = static_cast<engine::RectTransform*>(label->transform());
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetAnchoredPosition({-20, -250});
  menu->versionLabel = label;
  menu->versionRoot = engine::Ref(versionRoot);
  engine::DontDestroyOnLoad(versionRoot);
  return menu;
}

void ModMenu::Awake() {
  UIMod<ModMenu>::Awake();
  SetMain(true);
  engine::DontDestroyOnLoad(gameObject());
}

void ModMenu::Start() {
  // Traditional Chinese draws the re-assigned texts in its own font; other languages keep theirs.
  TextFontReassign::InstallFontRequest(Localization::Language());
  // The client host (it loads the client configuration at once), the installed patches, then the
  // modules; once they are ready the update check runs.
  // The installed patches are checked against the packaged version first (a patched configuration
  // must not decide whether its own patch survives a package upgrade), so the client configuration
  // is read from what is left.
  ResManager::Ins();
  bool wiped = UpdateManager::Ins()->Init(ClientConfig::PackagedVersionCode());
  Client* client = Client::Ins();
  if (!client) client = Client::Create();
  else if (wiped) client->Config->Set(ClientConfig::Read());
  if (!client->Inited() && client->modList.empty()) {
    engine::Ref<ModMenu> self(this);
    client->Init([self] {
      if (self) self->CheckUpdateIfNeed();
    });
  }
  if (versionLabel)
    versionLabel->SetText("ver:" + client->Config->Version + "." + std::to_string(UpdateManager::Ins()->PatchVersionCode()));
}

void ModMenu::OnDestroy() {
  // A check or download still running must not report to a menu that is gone.
  if (UpdateManager* updates = UpdateManager::Current()) updates->ClearListener(this);
  SetMain(false);
  UIMod<ModMenu>::OnDestroy();
  LocalizedDict::Ins().UnLoad();
  if (versionRoot) engine::Destroy(versionRoot.get());
  versionLabel = nullptr;
}

void ModMenu::OnApplicationPause(bool paused) {
  if (!paused && (passUpdateTime != 0 || downloadFailed_)) CheckUpdateIfNeed();
}

void ModMenu::CheckUpdateIfNeed() {
  // Offline the game never waits on the network.
  if (!ServiceUrls::Online()) return;
  int64_t now = TimeUtil::Timestamp();
  if (now - passUpdateTime <= kPassUpdateSeconds) return;
  NativeModule* native = Client::Ins() ? Client::Ins()->Native : nullptr;
  auto customData = std::make_shared<JObject>();
  customData->Add("appId", std::make_shared<JString>(Defines::ORVANE_CENTER_APPID));
  customData->Add("pkgType", std::make_shared<JString>(native ? native->Call("getPkgType") : std::string()));
  customData->Add("udid", std::make_shared<JString>(native ? native->DeviceID() : std::string()));
  UpdateManager::Ins()->CheckUpdate(OrvaneCenter::CheckUpdateURL(), customData, this);
}

void ModMenu::LateUpdate() {
  bool show = !Pages.empty() && TopPageGroupCount() <= 1;
  if (versionRoot && versionLabel && versionLabel->gameObject()->activeSelf() != show) versionLabel->gameObject()->SetActive(show);
}

void ModMenu::OnPassUpdate() {
  passUpdateTime = TimeUtil::Timestamp();
  if (hasPatch == 1) hasPatch = 2;
  if (hasPatch == 2) {
    PatchProgress::Hide();
    engine::Log::Info("The patch is installed: restarting the game");
    Client::RestartGame();
    hasPatch = 0;
  }
}

void ModMenu::OnFindMainUpdate(const std::string& info) { UpdateManager::Ins()->GoToMainUpdate(); }

void ModMenu::OnFindPatchUpdate(const std::string& info, float size) {
  engine::Log::Info("Find patch: " + info + ", " + platform::json_text::FloatText(size));
  hasPatch = 1;
  loggedPatch_ = 0;
  if (PatchProgress* p = PatchProgress::Show(transform())) p->SetProgress(0, 0, 0, size);
  UpdateManager::Ins()->GotoPatchUpdate();
}

void ModMenu::OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int32_t currentPatch,
                                      int32_t totalPatch) {
  if (currentPatch != loggedPatch_) {
    engine::Log::Info("Updating...");
    loggedPatch_ = currentPatch;
  }
  UpdateManager* m = UpdateManager::Current();
  if (PatchProgress* p = PatchProgress::Current(); p && m)
    p->SetProgress(currentPatch, totalPatch, m->downloadedBytes(), m->totalBytes());
}

void ModMenu::OnPatchDownloadFail(const std::string& error) {
  engine::Log::Warning("Patch download failed: " + error);
  downloadFailed_ = true;
  PatchProgress::Hide();
  // The game goes on with what is installed; the next check resumes from there.
  CommonTip::Show(LocalizedUtil::t("Patch_DownloadFail"));
}

void ModMenu::OnPatchDownloadFinish() {
  engine::Log::Info("Update Finished");
  if (PatchProgress* p = PatchProgress::Current()) p->SetInstalling();
}

void ModMenu::OnError(const std::string& error) {
  engine::Log::Error("热更新出错: " + error);
  PatchProgress::Hide();
}

}  // namespace game
