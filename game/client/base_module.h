// A service module of the client host: started in order with Init (which calls `cb` when the module
// is up, perhaps later), then told Ready once every module is up, and Destroy when the host goes.
#pragma once

#include <functional>

namespace game {

class BaseModule {
 public:
  virtual ~BaseModule() = default;
  virtual void Init(std::function<void()> cb) = 0;
  virtual void Ready() = 0;
  virtual void Destroy() = 0;
};

}  // namespace game
