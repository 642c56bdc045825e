/*
 * Builds the persistent host object, connects game signals to its modules and turns application
 * pause and quit into analytics sessions and reminder hand-over. Create runs Awake, which loads
 * the configuration and makes the connections; Init then adds the modules and starts them one
 * after another. The pause and quit handlers do nothing until inited_ is set at the end of that
 * chain, while the signal handlers test the module pointer they need.
 */
#include "game/client/client.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "game/client/async_ext.h"
#include "game/localization/localized_util.h"
#include "game/online/orvane_center.h"

namespace game {

Client* Client::Create() {
  engine::GameObject* go = engine::GameObject::Create("Client");
  engine::DontDestroyOnLoad(go);
  Client* client = go->AddComponent<Client>();
  // Inside a scene build the component's Awake waits for the build to finish; the host is needed now.
  client->Awake();
  return client;
}

void Client::Awake() {
  ins_ = this;
  // Create calls Awake directly, so the engine may run it again; a configuration already loaded
  // and the connections guarded here are kept from the first run.
  if (!Config) Config = ClientConfig::Load();
  if (!serviceConfig_)
    serviceConfig_ = OrvaneCenter::OnConfigInited.Connect([this](const JObjectPtr& config) {
      if (!Config) return;
      // A null configuration leaves both addresses as they are, but is still passed on to
      // OnConfigInited.
      if (config) {
        Config->CheckUpdateURL = OrvaneCenter::CheckUpdateURL();
        Config->FeedbackURL = OrvaneCenter::FeedBackURL();
      }
      Config->OnConfigInited(config);
    });
  if (!configChange_) {
    // The catalogue takes the current values at once, since OnChange reports later changes.
    GameData::OnConfigChange(Config->ServerConfig);
    configChange_ = Config->OnChange.Connect([this] { GameData::OnConfigChange(Config->ServerConfig); });
  }
  reminders_ = GameData::Reminders().Connect([this](GameData::Reminder r) { SendReminder(r); });
  statEvents_ = StatEvent::Triggered().Connect([this](const std::string& id, const StatParams& param) {
    if (Analytcs) Analytcs->Event(id, "", &param);
  });
}

void Client::SendReminder(GameData::Reminder reminder) {
  if (!Notification) return;
  switch (reminder) {
    case GameData::Reminder::Daily: {
      // Marked once it is handed over (HandOverReminders), not before: a game that ends before
      // that keeps asking for it.
      auto daily = std::make_shared<NotificationInfo>();
      daily->Message = LocalizedUtil::t("Notification_Repeat" + GameData::OtherVer);
      daily->Time.Hour = 8;
      daily->Time.Minute = 30;
      Notification->AddRepeat(daily);
      break;
    }
    case GameData::Reminder::Later: {
      NotificationInfo later;
      later.Message = LocalizedUtil::t("Notification_Send");
      // 7200 seconds is two hours from the moment the reminder is sent.
      later.Time.AddSecond = 7200;
      Notification->Send(later);
      break;
    }
    case GameData::Reminder::CancelLater:
      Notification->Clean();
      break;
  }
}

void Client::Init(std::function<void()> cb) {
  if (!cb) throw std::invalid_argument("Client::Init needs a completion action");
  engine::Log::Info("客户端开始初始化");
  Native = AddModule<NativeModule>();
  Event = AddModule<EventModule>();
  Ads = AddModule<AdsModule>();
  Analytcs = AddModule<AnalytcsModule>();
  Login = AddModule<LoginModule>();
  Notification = AddModule<NotificationModule>();
  // Each module starts when the one before calls next, in the order added above; one that never
  // does leaves inited_ false.
  AsyncExt::ForEachAsync<BaseModule*>(
      modList, [](BaseModule* const& m, std::function<void()> next) { m->Init(std::move(next)); },
      [this, cb = std::move(cb)] {
        for (BaseModule* m : modList) m->Ready();
        engine::Log::Info("客户端初始化结束");
        cb();
        inited_ = true;
      });
}

void Client::RestartGame() {
  using engine::SceneManager;
  // Looping over a copy keeps the iteration valid if destroying an object changes the scene's root
  // list.
  if (engine::Scene* active = SceneManager::ActiveScene())
    for (engine::GameObject* root : std::vector<engine::GameObject*>(active->roots())) engine::Destroy(root);
  engine::Tweens::KillAll();
  if (engine::Scene* persistent = SceneManager::PersistentScene())
    for (engine::GameObject* root : std::vector<engine::GameObject*>(persistent->roots())) {
      engine::Log::Info("RestartGame: destroying " + root->name());
      engine::Destroy(root);
    }
  SceneManager::LoadScene("Splash");
}

void Client::Destroy() { engine::Destroy(gameObject()); }

void Client::OnDestroy() {
  for (BaseModule* m : modList) m->Destroy();
  statEvents_.Disconnect();
  reminders_.Disconnect();
  serviceConfig_.Disconnect();
  // A newer host may already have taken ins_ in its own Awake; its pointer must survive this one's
  // end.
  if (ins_ == this) ins_ = nullptr;
}

void Client::HandOverReminders() {
  if (Notification && Notification->Register()) GameData::SetPushRepeat(true);
}

// The session a quit ends (a device ends it when the process goes); the daily reminders are handed
// over as on a pause.
void Client::OnApplicationQuit() {
  if (!IsInited()) return;
  Analytcs->OnEnd();
  HandOverReminders();
}

void Client::OnApplicationPause(bool paused) {
  if (!IsInited()) return;
  if (paused) {
    Analytcs->OnEnd();
    HandOverReminders();
  } else {
    Analytcs->OnStart();
    Notification->Clean();
  }
}

}  // namespace game
