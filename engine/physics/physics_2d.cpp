#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <unordered_map>

#include "engine/app.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/contact_handler_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/time.h"

namespace engine {
namespace {

// The ids are put in order by KeyOf, so a pair has the same key whichever side is found first.
struct PairKey {
  uint64_t a, b;  // instance ids, a < b
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  // A plain xor would give the pairs 1, 2 and 4, 7 the same value, 3; multiplying one id first
  // spreads them.
  size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};

struct Contact {
  Ref<Collider2D> a, b;
  bool trigger = false;
  uint64_t step = 0;  // the last step that saw the pair touching
};

enum class Report { Enter, Stay, Exit };

struct PendingReport {
  PairKey key;
  Ref<Collider2D> a, b;
  bool trigger;
  Report report;
};

struct StepEntry {
  Rect box;
  int layer;
  GameObject* object;
  Rigidbody2D* body;
  Collider2D* c;
  Shape2D shape;
};

// What the sweep reads of each entry, packed tight: most pairs in a crowd are turned down by their
// rows without touching the rest of the entry.
struct SweepKey {
  float x, xMax, y, yMax;
  uint32_t layer;
};

struct Candidate {
  uint32_t i, j;  // entries i < j, in sweep order
  bool operator<(const Candidate& o) const { return i != o.i ? i < o.i : j < o.j; }
};

// Finds the pairs of entries (sorted by left edge) whose boxes overlap and whose layers touch.
// Each layer is swept against each layer it touches, so that a crowd on a layer that ignores itself
// (enemies) costs nothing among itself. The pairs come out in the order of one sweep over all
// entries: first by the earlier entry, then by the later.
class PairFinder {
 public:
  void Find(const std::vector<SweepKey>& keys, const uint32_t (&ignores)[32], std::vector<Candidate>& out) {
    out.clear();
    // The entries of each layer, in sweep order (a counting sort by layer).
    uint32_t count[33] = {};
    for (const SweepKey& k : keys) ++count[k.layer + 1];
    for (int l = 0; l < 32; ++l) count[l + 1] += count[l];
    std::copy(std::begin(count), std::end(count), std::begin(start_));
    order_.resize(keys.size());
    for (uint32_t i = 0; i < keys.size(); ++i) order_[count[keys[i].layer]++] = i;
    for (int la = 0; la < 32; ++la) {
      if (start_[la] == start_[la + 1]) continue;
      for (int lb = la; lb < 32; ++lb) {
        if (start_[lb] == start_[lb + 1] || ((ignores[la] >> lb) & 1u)) continue;
        if (la == lb) Within(keys, la, out);
        else Across(keys, la, lb, out);
      }
    }
    std::sort(out.begin(), out.end());
  }

 private:
  static bool RowsMeet(const SweepKey& a, const SweepKey& b) { return !(b.y > a.yMax || a.y > b.yMax); }

  void Within(const std::vector<SweepKey>& keys, int l, std::vector<Candidate>& out) const {
    for (uint32_t p = start_[l]; p < start_[l + 1]; ++p) {
      const uint32_t i = order_[p];
      const SweepKey a = keys[i];
      for (uint32_t q = p + 1; q < start_[l + 1] && keys[order_[q]].x <= a.xMax; ++q)
        if (RowsMeet(a, keys[order_[q]])) out.push_back({i, order_[q]});
    }
  }

  // Walks both layers' entries in sweep order; each entry looks ahead among the other layer's.
  void Across(const std::vector<SweepKey>& keys, int la, int lb, std::vector<Candidate>& out) const {
    uint32_t pa = start_[la], ea = start_[la + 1], pb = start_[lb], eb = start_[lb + 1];
    while (pa < ea && pb < eb) {
      const bool fromA = order_[pa] < order_[pb];
      uint32_t& p = fromA ? pa : pb;
      const uint32_t q0 = fromA ? pb : pa, qe = fromA ? eb : ea;
      const uint32_t i = order_[p];
      const SweepKey a = keys[i];
      for (uint32_t q = q0; q < qe && keys[order_[q]].x <= a.xMax; ++q)
        if (RowsMeet(a, keys[order_[q]])) out.push_back({i, order_[q]});
      ++p;
    }
  }

  std::vector<uint32_t> order_;
  uint32_t start_[33] = {};
};

struct World2D {
  std::vector<Collider2D*> colliders;
  uint32_t ignores[32] = {};  // bit b of ignores[a]: layers a and b never touch
  std::vector<Rigidbody2D*> bodies;
  std::unordered_map<PairKey, Contact, PairHash> contacts;
  Physics2D::PickOrder pickOrder;
  uint64_t step = 0;
  // The step's working lists, kept between steps for their capacity.
  std::vector<Ref<Rigidbody2D>> stepBodies;
  std::vector<StepEntry> entries;
  std::vector<SweepKey> keys;
  std::vector<Candidate> candidates;
  PairFinder finder;
  std::vector<PendingReport> reports, exits;
  // Ended contacts' table nodes and Unregister's lists, kept for reuse: contacts begin and end
  // every step in a busy world.
  std::vector<std::unordered_map<PairKey, Contact, PairHash>::node_type> spareNodes;
  std::vector<Contact> spareEnded;
  std::vector<Collider2D*> spareTouching;
  // Contact lists of colliders that left the world, handed to colliders making their first contact:
  // projectiles come and go many times a second.
  std::vector<std::vector<Collider2D*>> spareLinks;
  Connection hook;
};

World2D& W() {
  static World2D w;
  return w;
}

constexpr size_t kSpareNodes = 1024;

void AddContact(World2D& w, const PairKey& key, Contact contact) {
  if (w.spareNodes.empty()) {
    w.contacts.emplace(key, std::move(contact));
    return;
  }
  auto node = std::move(w.spareNodes.back());
  w.spareNodes.pop_back();
  node.key() = key;
  node.mapped() = std::move(contact);
  w.contacts.insert(std::move(node));
}

// Erases the contact and returns the next one, keeping the table node for a later contact.
std::unordered_map<PairKey, Contact, PairHash>::iterator EraseContact(
    World2D& w, std::unordered_map<PairKey, Contact, PairHash>::iterator it) {
  if (w.spareNodes.size() >= kSpareNodes) return w.contacts.erase(it);
  auto next = std::next(it);
  auto node = w.contacts.extract(it);
  node.mapped() = Contact{};  // let go of the colliders' handles
  w.spareNodes.push_back(std::move(node));
  return next;
}

PairKey KeyOf(const Collider2D* a, const Collider2D* b) {
  uint64_t x = a->InstanceId(), y = b->InstanceId();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

int LayerOf(int layer) { return layer & 31; }

// Decides which colliders take part in steps and queries. A body that is not simulated takes all
// colliders attached to it out.
bool Takes(const Collider2D* c) {
  if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) return false;
  Rigidbody2D* body = c->attachedRigidbody();
  return !body || body->simulated;
}


// Calls `fn` on every contact handler of the collider's object and of its body's object. The
// handlers are copied first (a handler may add or remove components); a few fit on the stack.
template <class F>
void ForHandlers(Collider2D* self, F&& fn) {
  const Collider2D::ReachCache& reach = self->Reach();
  const Collider2D::Listeners& list = reach.listeners;
  if (list.count == 0) return;
  bool ownActive = self->gameObject()->activeInHierarchy();
  bool bodyActive = reach.body && reach.body->gameObject()->activeInHierarchy();
  constexpr size_t kInline = 8;
  Collider2D::Listener inlineTargets[kInline];
  std::vector<Collider2D::Listener> more;
  size_t n = list.count;
  for (size_t i = 0; i < n; ++i) {
    bool active = i < list.own ? ownActive : bodyActive;
    Collider2D::Listener l = active ? list[i] : Collider2D::Listener{};
    if (i < kInline) inlineTargets[i] = std::move(l);
    else more.push_back(std::move(l));
  }
  for (size_t i = 0; i < n; ++i) {
    const Collider2D::Listener& l = i < kInline ? inlineTargets[i] : more[i - kInline];
    Component* c = l.component.get();
    if (c && c->isActiveAndEnabled() && !c->IsDestroying()) fn(*l.handler);
  }
}

void Deliver(Collider2D* self, Collider2D* other, bool trigger, Report report) {
  if (trigger) {
    ForHandlers(self, [&](IContactHandler2D& h) {
      if (report == Report::Enter) h.OnTriggerEnter2D(other);
      else if (report == Report::Stay) h.OnTriggerStay2D(other);
      else h.OnTriggerExit2D(other);
    });
    return;
  }
  // Seen from the side being told: collider is the other one, otherCollider its own.
  Collision2D col{other, self, other->attachedRigidbody(), other->gameObject()};
  ForHandlers(self, [&](IContactHandler2D& h) {
    if (report == Report::Enter) h.OnCollisionEnter2D(col);
    else if (report == Report::Stay) h.OnCollisionStay2D(col);
    else h.OnCollisionExit2D(col);
  });
}

void DeliverBoth(Collider2D* a, Collider2D* b, bool trigger, Report report) {
  Deliver(a, b, trigger, report);
  if (a->IsAlive() && b->IsAlive()) Deliver(b, a, trigger, report);
}

// Negated so that a lower z ranks higher: z = -2 gives 2 and wins over z = 1, which gives -1.
double DefaultPickOrder(const Collider2D& c) { return -c.transform()->position().z; }

bool PickedAbove(const Collider2D* a, const Collider2D* b) {
  auto& order = W().pickOrder;
  double ka = order ? order(*a) : DefaultPickOrder(*a);
  double kb = order ? order(*b) : DefaultPickOrder(*b);
  if (ka != kb) return ka > kb;
  // Equal keys fall back to the ids, so the result doesn't depend on the registry's order, which
  // Unregister shuffles.
  return a->InstanceId() > b->InstanceId();
}

}  // namespace

// Both sides of a contact list each other.
struct ContactLinks {
  static void Add(Collider2D* c, Collider2D* other) {
    auto& v = c->touching_;
    auto& spare = W().spareLinks;
    if (v.capacity() == 0 && !spare.empty()) {
      v.swap(spare.back());
      spare.pop_back();
    } else if (v.capacity() == 0) {
      // Room for a handful from the start, so that a list passed from collider to collider seldom
      // has to grow.
      v.reserve(8);
    }
    v.push_back(other);
  }
  static void Link(Collider2D* a, Collider2D* b) {
    Add(a, b);
    Add(b, a);
  }
  static void Drop(Collider2D* from, Collider2D* other) {
    auto& v = from->touching_;
    auto it = std::find(v.begin(), v.end(), other);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
  }
  static void Unlink(Collider2D* a, Collider2D* b) {
    if (a) Drop(a, b);
    if (b) Drop(b, a);
  }
  // Appends the collider's contacts to `out` and gives its emptied list to the spares.
  static void MoveInto(Collider2D* c, std::vector<Collider2D*>& out) {
    auto& v = c->touching_;
    out.insert(out.end(), v.begin(), v.end());
    v.clear();
    constexpr size_t kSpareLinks = 4096;
    auto& spare = W().spareLinks;
    if (v.capacity() > 0 && spare.size() < kSpareLinks) {
      spare.emplace_back();
      spare.back().swap(v);
    }
  }
  static void Forget(Collider2D* c) { c->touching_.clear(); }
};

void Physics2D::Register(Collider2D* c) {
  auto& w = W();
  if (c->registryIndex_ >= 0) return;
  c->registryIndex_ = static_cast<int>(w.colliders.size());
  w.colliders.push_back(c);
}

void Physics2D::Unregister(Collider2D* c) {
  auto& w = W();
  if (c->registryIndex_ < 0) return;
  size_t i = static_cast<size_t>(c->registryIndex_);
  w.colliders[i] = w.colliders.back();
  w.colliders[i]->registryIndex_ = static_cast<int>(i);
  w.colliders.pop_back();
  c->registryIndex_ = -1;
  // Every pair it was in ends now, while both sides still exist. The lists are the world's, kept for
  // their capacity (an exit handler that removes another collider finds them taken and makes its own).
  std::vector<Contact> ended = std::move(w.spareEnded);
  std::vector<Collider2D*> touching = std::move(w.spareTouching);
  ended.clear();
  touching.clear();
  ContactLinks::MoveInto(c, touching);
  for (Collider2D* other : touching) {
    ContactLinks::Drop(other, c);
    auto it = w.contacts.find(KeyOf(c, other));
    if (it == w.contacts.end()) continue;
    ended.push_back(it->second);
    EraseContact(w, it);
  }
  for (auto& e : ended)
    if (e.a && e.b) DeliverBoth(e.a.get(), e.b.get(), e.trigger, Report::Exit);
  ended.clear();
  touching.clear();
  w.spareEnded = std::move(ended);
  w.spareTouching = std::move(touching);
}

void Physics2D::Reset() {
  auto& w = W();
  for (Collider2D* c : w.colliders) {
    c->registryIndex_ = -1;
    ContactLinks::Forget(c);
  }
  w.colliders.clear();
  std::fill(std::begin(w.ignores), std::end(w.ignores), 0u);
  w.bodies.clear();
  w.contacts.clear();
  w.spareNodes.clear();
  w.spareLinks.clear();
  w.pickOrder = nullptr;
  w.step = 0;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  auto& w = W();
  a = LayerOf(a), b = LayerOf(b);
  if (ignore) {
    w.ignores[a] |= 1u << b;
    w.ignores[b] |= 1u << a;
  } else {
    w.ignores[a] &= ~(1u << b);
    w.ignores[b] &= ~(1u << a);
  }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return (W().ignores[LayerOf(a)] >> LayerOf(b)) & 1u; }

void Physics2D::SetPickOrder(PickOrder order) { W().pickOrder = std::move(order); }
size_t Physics2D::ContactCount() { return W().contacts.size(); }
size_t Physics2D::ColliderCount() { return W().colliders.size(); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : W().colliders)
    if (Takes(c) && c->OverlapPoint(p)) out.push_back(c);
  std::sort(out.begin(), out.end(), PickedAbove);
  return out;
}

// Picks the same collider that OverlapPointAll would put first, without building and sorting a
// list.
Collider2D* Physics2D::OverlapPoint(Vec2 p) {
  Collider2D* best = nullptr;
  for (Collider2D* c : W().colliders)
    if (Takes(c) && c->OverlapPoint(p) && (!best || PickedAbove(c, best))) best = c;
  return best;
}

// Compares upright bounding boxes only, so a turned box or a circle can be listed when just the
// corner of its bounds reaches the area. The result is in registry order.
std::vector<Collider2D*> Physics2D::OverlapArea(Rect area) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : W().colliders)
    if (Takes(c) && c->bounds().Overlaps(area)) out.push_back(c);
  return out;
}

void Physics2D::Step(float dt) {
  auto& w = W();
  ++w.step;
  // A handler may step again or remove colliders while the lists are in use: each list is taken out
  // of the world for the step and given back (with its capacity) at the end.
  std::vector<Ref<Rigidbody2D>> bodies = std::move(w.stepBodies);
  bodies.clear();
  for (Rigidbody2D* b : w.bodies) bodies.emplace_back(b);
  for (auto& b : bodies)
    if (b && b->isActiveAndEnabled() && b->simulated) b->Step(dt);
  bodies.clear();
  w.stepBodies = std::move(bodies);

  std::vector<StepEntry> entries = std::move(w.entries);
  entries.clear();
  entries.reserve(w.colliders.size());
  for (Collider2D* c : w.colliders) {
    if (!Takes(c)) continue;
    Shape2D s = c->WorldShape();
    int layer = LayerOf(c->layer);
    entries.push_back({s.Bounds(), layer, c->gameObject(), c->attachedRigidbody(), c, s});
  }
  std::sort(entries.begin(), entries.end(), [](const StepEntry& a, const StepEntry& b) { return a.box.x < b.box.x; });

  std::vector<SweepKey> keys = std::move(w.keys);
  keys.clear();
  keys.reserve(entries.size());
  for (const StepEntry& e : entries)
    keys.push_back({e.box.x, e.box.xMax(), e.box.y, e.box.yMax(), static_cast<uint32_t>(e.layer)});

  std::vector<PendingReport> reports = std::move(w.reports);
  reports.clear();
  std::vector<Candidate> candidates = std::move(w.candidates);
  w.finder.Find(keys, w.ignores, candidates);
  for (const Candidate& pair : candidates) {
    const StepEntry& a = entries[pair.i];
    const StepEntry& b = entries[pair.j];
    if (a.object == b.object) continue;
    if (a.body && a.body == b.body) continue;
    if (!a.shape.Overlaps(b.shape)) continue;
    bool trigger = a.c->isTrigger || b.c->isTrigger;
    PairKey key = KeyOf(a.c, b.c);
    auto it = w.contacts.find(key);
    if (it == w.contacts.end()) {
      AddContact(w, key, Contact{Ref(a.c), Ref(b.c), trigger, w.step});
      ContactLinks::Link(a.c, b.c);
      reports.push_back({key, Ref(a.c), Ref(b.c), trigger, Report::Enter});
    } else if (it->second.trigger != trigger) {
      // A side switched between trigger and solid: the old kind of contact ends, the new begins.
      reports.push_back({key, it->second.a, it->second.b, it->second.trigger, Report::Exit});
      it->second = Contact{Ref(a.c), Ref(b.c), trigger, w.step};
      reports.push_back({key, Ref(a.c), Ref(b.c), trigger, Report::Enter});
    } else {
      it->second.step = w.step;
      if (a.c->HeardStaying(trigger) || b.c->HeardStaying(trigger))
        reports.push_back({key, it->second.a, it->second.b, trigger, Report::Stay});
    }
  }
  entries.clear();
  w.entries = std::move(entries);
  keys.clear();
  w.keys = std::move(keys);
  candidates.clear();
  w.candidates = std::move(candidates);

  std::vector<PendingReport> exits = std::move(w.exits);
  exits.clear();
  for (auto it = w.contacts.begin(); it != w.contacts.end();) {
    if (it->second.step != w.step) {
      exits.push_back({it->first, it->second.a, it->second.b, it->second.trigger, Report::Exit});
      ContactLinks::Unlink(it->second.a.get(), it->second.b.get());
      it = EraseContact(w, it);
    } else {
      ++it;
    }
  }

  // Exits first, then enters and stays in the order found. A handler may disable or destroy
  // colliders meanwhile: a report is made only while both sides exist and, for enters and stays,
  // while the pair is still touching.
  for (auto& r : exits)
    if (r.a && r.b) DeliverBoth(r.a.get(), r.b.get(), r.trigger, Report::Exit);
  for (auto& r : reports) {
    if (!r.a || !r.b) continue;
    if (r.report != Report::Exit) {
      auto it = w.contacts.find(r.key);
      if (it == w.contacts.end() || it->second.trigger != r.trigger) continue;
    }
    DeliverBoth(r.a.get(), r.b.get(), r.trigger, r.report);
  }
  exits.clear();
  reports.clear();
  w.exits = std::move(exits);
  w.reports = std::move(reports);
}

void InstallPhysics2D() {
  auto& w = W();
  if (w.hook) return;
  w.hook = App::OnPhase(Phase::FixedStep).Connect([] { Physics2D::Step(Time::fixedDeltaTime); }, 0);
}

void ShutdownPhysics2D() {
  auto& w = W();
  w.hook.Disconnect();
}

// Bodies register themselves so that they move even without colliders.
void RegisterBody2D(Rigidbody2D* b, bool add) {
  // The search makes repeated adds and removes harmless, and erase keeps the remaining bodies
  // stepping in the order they registered.
  auto& v = W().bodies;
  auto it = std::find(v.begin(), v.end(), b);
  if (add && it == v.end()) v.push_back(b);
  if (!add && it != v.end()) v.erase(it);
}

}  // namespace engine
