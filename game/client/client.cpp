/*
 * Builds the client host, starts its modules and tears them down. Init creates every module before
 * starting the first, so a module can already reach the others through the host while it starts.
 * Each start then waits for the previous module's callback. Pause events are ignored until that
 * chain has finished.
 */
#include "game/client/client.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "game/client/async_ext.h"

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
  // Awake can run twice, from Create and from the engine; the check keeps the configuration
  // already loaded.
  if (!Config) Config = ClientConfig::Load();
}

void Client::Init(std::function<void()> cb) {
  engine::Log::Info("客户端开始初始化");
  Native = AddModule<NativeModule>();
  Event = AddModule<EventModule>();
  Ads = AddModule<AdsModule>();
  Analytcs = AddModule<AnalytcsModule>();
  Login = AddModule<LoginModule>();
  Notification = AddModule<NotificationModule>();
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
  // Loops over a copy, so changes to the scene's root list cannot disturb the iteration.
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
  // Modules are told first, while Ins still works. The comparison leaves a newer host's pointer
  // alone.
  if (ins_ == this) ins_ = nullptr;
}

void Client::OnApplicationPause(bool paused) {
  if (!IsInited()) return;
  if (paused) {
    Analytcs->OnEnd();
    Notification->Register();
  } else {
    Analytcs->OnStart();
    Notification->Clean();
  }
}

}  // namespace game
