// What a library adds to the engine at start-up: object templates by resource path ("UI/ShopDialog")
// and scenes by name. Each library has one Register… function that takes a Registry; the program's
// start-up calls them, so nothing registers itself behind the linker's back.
#pragma once

#include <string>
#include <utility>

#include "engine/resources.h"
#include "engine/scene.h"

namespace engine {

class Registry {
 public:
  void Template(const std::string& path, Resources::TemplateBuilder builder) {
    Resources::RegisterTemplate(path, std::move(builder));
  }
  void Scene(const std::string& name, SceneManager::Builder builder) {
    SceneManager::Register(name, std::move(builder));
  }
};

}  // namespace engine
