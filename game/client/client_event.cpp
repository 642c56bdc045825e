/*
 * Delivers events to listeners through the client host. ClientEvent's methods pass the event on to
 * the host's EventModule, which keeps the listeners in evtMap by event ID. Register and Remove
 * change that map, and Trigger runs what it finds there.
 */
#include "game/client/client_event.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "game/client/client.h"

namespace game {

void ClientEvent::Register(const Listener& listener) {
  if (Client::Ins()) Client::Ins()->Event->Register(*this, listener);
}
void ClientEvent::Remove(const Listener& listener) {
  if (Client::Ins()) Client::Ins()->Event->Remove(*this, listener);
}
void ClientEvent::RemoveAll() {
  if (Client::Ins()) Client::Ins()->Event->RemoveAll(*this);
}
void ClientEvent::Trigger(const Args& args) {
  if (Client::Ins()) Client::Ins()->Event->Trigger(*this, args);
}

void EventModule::Register(ClientEvent& evt, const ClientEvent::Listener& listener) {
  if (listener) evtMap[evt.ID].push_back(listener);
}

void EventModule::Remove(ClientEvent& evt, const ClientEvent::Listener& listener) {
  auto it = evtMap.find(evt.ID);
  if (it == evtMap.end()) return;
  // One listener, the last one added, as a combination drops its last match.
  auto& v = it->second;
  auto found = std::find(v.rbegin(), v.rend(), listener);
  // A reverse iterator's base is one place further on, hence the next: in [a, b, a], found is
  // index 2, its base 3, and next(found).base() index 2, the one to erase.
  if (found != v.rend()) v.erase(std::next(found).base());
}

void EventModule::RemoveAll(ClientEvent& evt) { evtMap.erase(evt.ID); }
void EventModule::RemoveAll() { evtMap.clear(); }

void EventModule::Trigger(ClientEvent& evt, const ClientEvent::Args& args) {
  auto it = evtMap.find(evt.ID);
  if (it == evtMap.end() || it->second.empty()) return;
  std::vector<ClientEvent::Listener> listeners = it->second;  // a listener may change the map
  try {
    // A listener removed by an earlier one still runs this time, kept alive by the copied shared
    // pointer.
    for (auto& l : listeners) (*l)(evt, args);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("EventModule: a listener of event ") + std::to_string(evt.ID) + " failed: " + e.what());
  } catch (...) {
    engine::Log::Error("EventModule: a listener of event " + std::to_string(evt.ID) + " failed");
  }
}

}  // namespace game
