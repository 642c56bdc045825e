// Balance labels: a text that shows the coin balance (formatted) or the ruby balance and follows every
// change.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Text;
}

namespace game {

class CurrencyCoin : public engine::Component {
 public:
  void UpdateBalance();
  void OnBalanceChanged() { UpdateBalance(); }
  std::string TypeName() const override { return "CurrencyCoin"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> _text;
  int32_t listener_ = 0;
};

class CurrencyRuby : public engine::Component {
 public:
  void UpdateBalance();
  void OnBalanceChanged() { UpdateBalance(); }
  std::string TypeName() const override { return "CurrencyRuby"; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> _text;
  int32_t listener_ = 0;
};

}  // namespace game
