/*
 * Turns dialog names into prefabs and hands them to UIStack, or to UIPool for a single spawn. An
 * unknown name ends in FailUIStack, which logs and throws.
 */
#include "game/widgets/ui_mod.h"

#include "game/localization/l_resources.h"

namespace game {

std::optional<engine::Prefab> UIMod<void>::GetTemplate(const std::string& name) const {
  std::optional<std::string> path = LResources::ResolveTemplate(name);
  if (!path) return std::nullopt;
  return engine::Prefab{*path};
}

// Resolves the whole list, in order, before Overlay or Cover reaches the stack, so one bad name
// leaves the stack untouched.
std::vector<engine::Prefab> UIMod<void>::Templates(const std::vector<std::string>& names) const {
  std::vector<engine::Prefab> out;
  out.reserve(names.size());
  for (const std::string& name : names) {
    std::optional<engine::Prefab> templ = GetTemplate(name);
    if (!templ) FailUIStack("UI: there is no dialog template \"" + name + "\"");
    out.push_back(*templ);
  }
  return out;
}

UIGroupPtr UIMod<void>::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
  return UIStack::Overlay(Templates(names), args);
}

UIGroupPtr UIMod<void>::Cover(const std::vector<std::string>& names, bool /*destroyBefore*/, const UIArgs& args) {
  return UIStack::Cover(Templates(names), args);
}

engine::GameObject* UIMod<void>::Spawn(const std::string& name) {
  std::vector<engine::Prefab> templ = Templates({name});
  // front() is valid here: Templates either throws or returns one prefab per name.
  engine::GameObject* ins = UIPool::Spawn(templ.front());
  if (!ins) FailUIStack("UI: the template \"" + name + "\" could not be built");
  return ins;
}

}  // namespace game
