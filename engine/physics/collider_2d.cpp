/*
 * Places box and circle colliders in world space, tests the shapes, and finds who hears a
 * collider's reports. Enabling a collider registers it with Physics2D, whose step asks for its
 * WorldShape, sweeps the Bounds and runs Overlaps on the pairs left. Reports then go to the
 * listeners cached by Reach. The shape is computed afresh on each call, while the body and
 * listeners are kept until a version count changes.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/physics/contact_handler_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 Normalized(Vec2 v, float& length) {
  // An axis scaled to zero has no direction: a fixed unit vector avoids the division, and the
  // length handed back still shrinks the box.
  length = v.Length();
  return length > 1e-9f ? v / length : Vec2{1, 0};
}

// Half the box's extent projected on `axis`.
float ProjectedRadius(const Shape2D& box, Vec2 axis) {
  return std::fabs(Dot(box.axisX, axis)) * box.half.x + std::fabs(Dot(box.axisY, axis)) * box.half.y;
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
  Vec2 d = b.center - a.center;
  // Two rectangles are apart exactly when a gap shows along one of their four axes. The comparison
  // is strict, so touching counts as overlap: for unit boxes side by side, 1 > 0.5 + 0.5 is false.
  for (Vec2 axis : {a.axisX, a.axisY, b.axisX, b.axisY})
    if (std::fabs(Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
  return true;
}

// The point of the box nearest to `p`.
Vec2 ClosestOnBox(const Shape2D& box, Vec2 p) {
  Vec2 d = p - box.center;
  float x = std::clamp(Dot(d, box.axisX), -box.half.x, box.half.x);
  float y = std::clamp(Dot(d, box.axisY), -box.half.y, box.half.y);
  return box.center + box.axisX * x + box.axisY * y;
}

bool BoxCircle(const Shape2D& box, const Shape2D& circle) {
  Vec2 q = ClosestOnBox(box, circle.center);
  Vec2 d = circle.center - q;
  return Dot(d, d) <= circle.radius * circle.radius;
}

}  // namespace

Rect Shape2D::Bounds() const {
  if (kind == Kind::Circle) return {center.x - radius, center.y - radius, radius * 2, radius * 2};
  float ex = std::fabs(axisX.x) * half.x + std::fabs(axisY.x) * half.y;
  float ey = std::fabs(axisX.y) * half.x + std::fabs(axisY.y) * half.y;
  return {center.x - ex, center.y - ey, ex * 2, ey * 2};
}

bool Shape2D::Contains(Vec2 p) const {
  Vec2 d = p - center;
  if (kind == Kind::Circle) return Dot(d, d) <= radius * radius;
  return std::fabs(Dot(d, axisX)) <= half.x && std::fabs(Dot(d, axisY)) <= half.y;
}

bool Shape2D::Overlaps(const Shape2D& o) const {
  if (kind == Kind::Circle && o.kind == Kind::Circle) {
    Vec2 d = o.center - center;
    float r = radius + o.radius;
    return Dot(d, d) <= r * r;
  }
  if (kind == Kind::Box && o.kind == Kind::Box) return BoxBox(*this, o);
  return kind == Kind::Box ? BoxCircle(*this, o) : BoxCircle(o, *this);
}

void Collider2D::Listeners::Add(Listener l) {
  if (count < kInPlace) inPlace[count] = std::move(l);
  else more.push_back(std::move(l));
  ++count;
}

void Collider2D::Listeners::Clear() {
  for (Listener& l : inPlace) l = {};
  more.clear();
  count = own = 0;
}

namespace {

void AddListeners(const GameObject* g, Collider2D::Listeners& out) {
  for (const auto& c : g->components())
    if (auto* h = dynamic_cast<IContactHandler2D*>(c.get())) out.Add({Ref<Component>(c.get()), h});
}

}  // namespace

const Collider2D::ReachCache& Collider2D::Reach() const {
  // One sum stands for the component changes along the whole parent chain. It can't show every
  // move by itself, since counts 2 + 3 and 1 + 4 add up alike, so the reparent count is compared
  // too.
  uint64_t chain = 0;
  for (const Transform* t = transform(); t; t = t->parent()) chain += t->gameObject()->componentsVersion();
  uint64_t reparent = GameObject::ReparentVersion();
  if (reach_.reparentVersion == reparent && reach_.chainVersion == chain) return reach_;
  reach_.reparentVersion = reparent;
  reach_.chainVersion = chain;
  reach_.body = GetComponentInParent<Rigidbody2D>();
  Listeners& list = reach_.listeners;
  list.Clear();
  AddListeners(gameObject(), list);
  list.own = list.count;
  // A body on the collider's own object is skipped, or its handlers would be listed twice and hear
  // each report twice.
  if (reach_.body && reach_.body->gameObject() != gameObject()) AddListeners(reach_.body->gameObject(), list);
  return reach_;
}

bool Collider2D::HeardStaying(bool trigger) const {
  const Listeners& list = Reach().listeners;
  for (size_t i = 0; i < list.count; ++i)
    if (list[i].handler->HearsStays(trigger)) return true;
  return false;
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
// Unregister also ends the collider's contacts and delivers their exits, so handlers can run
// inside this call.
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

Shape2D BoxCollider2D::WorldShape() const {
  const Affine2& m = transform()->LocalToWorld();
  Shape2D s;
  s.kind = Shape2D::Kind::Box;
  s.center = m.Apply(offset);
  float lx, ly;
  s.axisX = Normalized(m.ApplyVector({1, 0}), lx);
  s.axisY = Normalized(m.ApplyVector({0, 1}), ly);
  // The axis lengths carry the world scale: width 2 under scale 3 gives 2 * 0.5 * 3 = 3. A
  // negative size counts as positive.
  s.half = {std::fabs(size.x) * 0.5f * lx, std::fabs(size.y) * 0.5f * ly};
  return s;
}

Shape2D CircleCollider2D::WorldShape() const {
  const Affine2& m = transform()->LocalToWorld();
  Shape2D s;
  s.kind = Shape2D::Kind::Circle;
  s.center = m.Apply(offset);
  float sx = m.ApplyVector({1, 0}).Length(), sy = m.ApplyVector({0, 1}).Length();
  // A circle stays a circle under uneven scale by taking the larger one: radius 0.5 scaled 2 by 4
  // becomes 2.
  s.radius = std::fabs(radius) * std::max(sx, sy);
  return s;
}

}  // namespace engine
