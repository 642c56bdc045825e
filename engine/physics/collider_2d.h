// 2D colliders: boxes and circles on an object, placed by its world transform (position, rotation
// about z, scale). A trigger reports overlaps without being solid. The attached body is the nearest
// Rigidbody2D on the object or its parents.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Rigidbody2D;
class IContactHandler2D;

// World-space shape of a collider for overlap tests.
struct Shape2D {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vec2 center;
  Vec2 axisX{1, 0}, axisY{0, 1};  // box axes (unit vectors)
  Vec2 half;                      // box half extents along its axes
  float radius = 0;               // circle
  Rect Bounds() const;
  bool Contains(Vec2 p) const;
  bool Overlaps(const Shape2D& o) const;
};

class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  // The collision layer (0 to 31): pairs of layers told to ignore each other never touch (see
  // Physics2D::IgnoreLayerCollision).
  int layer = 0;

  void SetOffset(Vec2 o) { offset = o; }
  void SetTrigger(bool t) { isTrigger = t; }
  // The nearest Rigidbody2D on this object or a parent (null when there is none).
  Rigidbody2D* attachedRigidbody() const { return Reach().body; }
  // The shape in world space now.
  virtual Shape2D WorldShape() const = 0;
  Rect bounds() const { return WorldShape().Bounds(); }
  bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }
  bool IsTouching(const Collider2D& other) const { return WorldShape().Overlaps(other.WorldShape()); }

  // Who hears this collider's reports: the contact handlers on its object, then those on its body's
  // object; the first few are kept in place, so that most colliders need no allocation for them.
  struct Listener {
    Ref<Component> component;
    IContactHandler2D* handler = nullptr;
  };
  struct Listeners {
    static constexpr size_t kInPlace = 3;
    Listener inPlace[kInPlace];
    std::vector<Listener> more;
    size_t count = 0;
    size_t own = 0;  // the first `own` are on the collider's object
    const Listener& operator[](size_t i) const { return i < kInPlace ? inPlace[i] : more[i - kInPlace]; }
    void Add(Listener l);
    void Clear();
  };
  // The body and the listeners, looked up again only after a component joined or left the object or
  // one of its parents, or an object changed parent.
  struct ReachCache {
    uint64_t reparentVersion = ~uint64_t{0};
    uint64_t chainVersion = 0;
    Rigidbody2D* body = nullptr;
    Listeners listeners;
  };
  const ReachCache& Reach() const;
  // Whether a handler that hears this collider may still want stays of that kind.
  bool HeardStaying(bool trigger) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2D;
  friend struct ContactLinks;
  int registryIndex_ = -1;
  std::vector<Collider2D*> touching_;  // the other side of each of its contacts

  mutable ReachCache reach_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  void SetSize(Vec2 s) { size = s; }
  Shape2D WorldShape() const override;
  std::string TypeName() const override { return "BoxCollider2D"; }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  void SetRadius(float r) { radius = r; }
  Shape2D WorldShape() const override;
  std::string TypeName() const override { return "CircleCollider2D"; }
};

}  // namespace engine
