// A small process-wide event bus. Each ClientEvent has a process-unique ID (the first event made has
// ID 1); listeners are kept by the client host's EventModule, so events fired, and registrations made,
// while there is no host are dropped.
//
//   static ClientEvent OnScore;
//   auto l = ClientEvent::MakeListener([](ClientEvent& e, const ClientEvent::Args& a) { ... });
//   OnScore.Register(l);
//   OnScore.Trigger({std::any(42)});
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/client/base_module.h"

namespace game {

class ClientEvent {
 public:
  using Args = std::vector<std::any>;
  using Fn = std::function<void(ClientEvent& evt, const Args& args)>;
  // A listener: a function with an identity, so that it can be removed again.
  using Listener = std::shared_ptr<const Fn>;
  static Listener MakeListener(Fn fn) { return std::make_shared<const Fn>(std::move(fn)); }

  ClientEvent() : ID(++EvtID) {}
  ClientEvent(const ClientEvent&) = delete;
  ClientEvent& operator=(const ClientEvent&) = delete;

  const int32_t ID;

  void Register(const Listener& listener);
  void Remove(const Listener& listener);
  void RemoveAll();
  void Trigger(const Args& args = {});

 private:
  static inline int32_t EvtID = 0;
};

class EventModule : public BaseModule {
 public:
  void Init(std::function<void()> cb) override {
    if (cb) cb();
  }
  void Ready() override {}
  void Destroy() override {}

  // Adds `listener` to the combination stored for the event's ID.
  void Register(ClientEvent& evt, const ClientEvent::Listener& listener);
  // Takes one listener out of the combination (the ID stays, perhaps with none).
  void Remove(ClientEvent& evt, const ClientEvent::Listener& listener);
  void RemoveAll(ClientEvent& evt);
  void RemoveAll();
  // Calls the stored listeners in order. One that throws is logged and ends the call (the later ones
  // of the combination do not run).
  void Trigger(ClientEvent& evt, const ClientEvent::Args& args);

  bool Has(const ClientEvent& evt) const { return evtMap.count(evt.ID) != 0; }

 private:
  std::map<int32_t, std::vector<ClientEvent::Listener>> evtMap;
};

}  // namespace game
