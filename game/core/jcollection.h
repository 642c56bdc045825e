// Base of the two container nodes of the JSON document model.
#pragma once

#include <memory>
#include <vector>

#include "game/core/jtoken.h"

namespace game {

class JCollection : public JToken, public std::enable_shared_from_this<JCollection> {
 public:
  // The child nodes in order (a copy of the pointers).
  virtual std::vector<JTokenPtr> Children() const = 0;
  JTokenPtr Get(std::string_view path) const override;
  std::string ToString() const override;  // compact JSON text
  JCollectionPtr AsCollection() const override { return Self(); }
  JCollectionPtr GetCollection() const override { return Self(); }
  JCollectionPtr OptCollection(JCollectionPtr) const override { return Self(); }
  using JToken::OptCollection;

 protected:
  using JToken::JToken;
  JCollectionPtr Self() const {
    return std::const_pointer_cast<JCollection>(shared_from_this());
  }
};

}  // namespace game
