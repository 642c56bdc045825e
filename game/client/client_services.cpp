/*
 * Forwards calls from game code to functions that are plugged in at run time, so the callers need
 * not know who provides them. The Connect methods fill one shared Connections record, and the
 * calls look their function up there each time. Configuration listeners live in the same record,
 * and RaiseConfigChange runs them in the order they were added.
 */
#include "game/client/client_services.h"

#include <utility>
#include <vector>

#include "game/foundation/jobject.h"

namespace game {
namespace {

struct Connections {
  ClientServices::ShowInterFn showInter;
  ClientServices::NotificationFn addRepeat, send;
  std::function<void()> clean;
  std::function<JTokenPtr(const std::string&)> serverConfig;
  std::vector<std::pair<int32_t, std::function<void()>>> configListeners;
  int32_t nextListener = 1;
};

Connections& The() {
  static Connections c;
  return c;
}

}  // namespace

void ClientServices::ShowInter(const std::string& placement, std::function<void()> onStart,
                               std::function<void()> onFinish) {
  // With nothing connected neither callback runs, so a caller must not wait for onFinish.
  if (The().showInter) The().showInter(placement, std::move(onStart), std::move(onFinish));
}

void ClientServices::AddRepeat(const NotificationInfo& info) {
  if (The().addRepeat) The().addRepeat(info);
}

void ClientServices::Send(const NotificationInfo& info) {
  if (The().send) The().send(info);
}

void ClientServices::CleanNotifications() {
  if (The().clean) The().clean();
}

JTokenPtr ClientServices::ServerConfig(const std::string& key) {
  if (The().serverConfig)
    if (JTokenPtr t = The().serverConfig(key)) return t;
  // Also reached when the connected reader returns null, so callers can use the result unchecked.
  return (*std::make_shared<JObject>())[key];
}

int32_t ClientServices::AddConfigChangeListener(std::function<void()> listener) {
  // Ids rise from 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  int32_t id = The().nextListener++;
  The().configListeners.emplace_back(id, std::move(listener));
  return id;
}

void ClientServices::RemoveConfigChangeListener(int32_t id) {
  auto& v = The().configListeners;
  std::erase_if(v, [id](const auto& e) { return e.first == id; });
}

void ClientServices::RaiseConfigChange() {
  auto listeners = The().configListeners;  // a listener may remove itself
  for (auto& [id, fn] : listeners) fn();
}

void ClientServices::ConnectShowInter(ShowInterFn fn) { The().showInter = std::move(fn); }

void ClientServices::ConnectNotifications(NotificationFn addRepeat, NotificationFn send, std::function<void()> clean) {
  The().addRepeat = std::move(addRepeat);
  The().send = std::move(send);
  The().clean = std::move(clean);
}

void ClientServices::ConnectServerConfig(std::function<JTokenPtr(const std::string&)> read) {
  The().serverConfig = std::move(read);
}

// Numbering restarts at 1 too, so ids from before the reset must be dropped.
void ClientServices::ResetForTests() { The() = Connections(); }

}  // namespace game
