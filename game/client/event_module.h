// The host's named events: what the native plug-in announces by name ("User.Logout" …), with the
// event's content text, one signal per name. An event that arrives while there is no host reaches
// nobody; a connection ends when its holder goes or when the host goes.
//
//   logout_ = Client::Ins()->Event->On(Defines::LogoutEvent).Connect([this](const std::string&) { ... });
#pragma once

#include <functional>
#include <string>

#include "engine/signal.h"
#include "game/client/base_module.h"

namespace game {

class EventModule : public BaseModule {
 public:
  void Init(std::function<void()> cb) override {
    if (cb) cb();
  }
  void Ready() override {}
  void Destroy() override {}

  engine::Signal<const std::string&>& On(const std::string& name) { return events_[name]; }
  void Emit(const std::string& name, const std::string& content) const { events_.Emit(name, content); }

 private:
  engine::SignalSet<std::string, const std::string&> events_;
};

}  // namespace game
