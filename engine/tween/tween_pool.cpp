// The tween pool: making, killing and recycling records, the per-frame step, and the Tweens calls.
#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// Takes a freed slot before growing the pool. Growth is at the end of a deque, so references to
// other records stay valid when a callback makes a tween while Step is still working on one.
Tween TweenManager::Create(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration, bool sequence) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back();
  }
  TweenRecord& r = pool_[index];
  r.used = true;
  r.isSequence = sequence;
  r.duration = duration < 0 ? 0 : duration;
  r.plugin = std::move(plugin);
  active_.push_back(index);
  SetTarget(index, target);
  // The handle pairs the slot with its generation. FreeDead raises the generation, so Find turns
  // old handles away after the slot is reused.
  return Tween(index, r.gen);
}

void TweenManager::SetTarget(uint32_t index, Object* target) {
  TweenRecord& r = pool_[index];
  Unindex(index);
  r.target = target;
  r.life = target ? target->Life() : nullptr;
  if (!target) return;
  auto it = byTarget_.find(target);
  if (it == byTarget_.end() && !spareTargets_.empty()) {
    auto node = std::move(spareTargets_.back());
    spareTargets_.pop_back();
    node.key() = target;
    it = byTarget_.insert(std::move(node)).position;
  } else if (it == byTarget_.end()) {
    it = byTarget_.try_emplace(target).first;
  }
  it->second.push_back(index);
}

void TweenManager::Unindex(uint32_t index) {
  TweenRecord& r = pool_[index];
  if (!r.target) return;
  auto it = byTarget_.find(r.target);
  if (it != byTarget_.end()) {
    std::vector<uint32_t>& list = it->second;
    auto at = std::find(list.begin(), list.end(), index);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
    if (list.empty()) {
      // Objects come and go with their tweens all the time: the node waits for the next target.
      // Enough for a busy board: a round of explosions brings a few hundred new targets at once.
      constexpr size_t kSpareTargets = 2048;
      if (spareTargets_.size() < kSpareTargets) spareTargets_.push_back(byTarget_.extract(it));
      else byTarget_.erase(it);
    }
  }
  r.target = nullptr;
}

const std::vector<uint32_t>* TweenManager::TweensOf(const Object* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : &it->second;
}

void TweenManager::Kill(uint32_t index, bool complete, bool callbacks) {
  TweenRecord& r = pool_[index];
  if (r.killed) return;
  // Keeps the record from being recycled while GoToEnd and the kill callback still use it.
  Busy busy(*this);
  if (complete && !r.complete && r.TargetAlive()) {
    try {
      GoToEnd(r);
    } catch (const std::exception& e) {
      Log::Error(std::string("Tween failed: ") + e.what());
    } catch (...) {
      Log::Error("Tween failed with an unknown exception");
    }
  }
  // A callback run by GoToEnd may already have killed this tween.
  if (!r.killed) {
    // Marked before the callback fires, so a Kill of the same tween from inside onKill returns at
    // once. `callbacks` silences only onKill, not what GoToEnd fires.
    KillIndex(index);
    if (callbacks && r.TargetAlive()) Fire(r.onKill);
  }
}

void TweenManager::KillIndex(uint32_t index) {
  TweenRecord& r = pool_[index];
  if (r.killed) return;
  r.killed = true;
  r.playing = false;
  // Out of its target's list at once: a target tweened again and again (a flash at every hit) keeps
  // a short list however long its killed tweens wait to be freed.
  Unindex(index);
  dead_.push_back(index);
  for (auto& c : r.children)
    if (c.index != kNoTween) KillIndex(c.index);
}

// Frees killed records once nothing is running through them. A freed record must be out of the
// active list first, and compacting that list costs its length: so it waits until a quarter of
// the list is dead (the frame's step frees the rest), and killing many tweens one by one stays
// linear.
void TweenManager::Collect() {
  // With 10 active entries, 2 dead ones wait (8 < 10) and 3 are collected (12 >= 10).
  if (busy_ > 0 || dead_.empty() || dead_.size() * 4 < active_.size()) return;
  CompactActive();
  FreeDead();
}

// Nested tweens leave the list too, since their sequence moves them from then on. The order of the
// rest is kept.
void TweenManager::CompactActive() {
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [&](uint32_t i) { return pool_[i].killed || pool_[i].nested; }),
                active_.end());
}

namespace {

template <class T> constexpr size_t kPluginSlot = 0;
template <> constexpr size_t kPluginSlot<Vec2> = 1;
template <> constexpr size_t kPluginSlot<Vec3> = 2;
template <> constexpr size_t kPluginSlot<Color> = 3;

constexpr size_t kSparePlugins = 512;

template <class T>
bool KeepValuePlugin(std::unique_ptr<TweenPlugin>& plugin, std::vector<std::unique_ptr<TweenPlugin>> (&spare)[4]) {
  const TweenPlugin& p = *plugin;
  if (typeid(p) != typeid(ValuePlugin<T>)) return false;  // a subclass is not one of these
  auto& kept = spare[kPluginSlot<T>];
  if (kept.size() >= kSparePlugins) return true;
  static_cast<ValuePlugin<T>*>(plugin.get())->Release();
  kept.push_back(std::move(plugin));
  return true;
}

// Short tweens of plain values come and go many times a second (a flash at every hit): their
// plugins are reused rather than made anew.
template <class T>
std::unique_ptr<TweenPlugin> ValuePluginFor(std::vector<std::unique_ptr<TweenPlugin>> (&spare)[4],
                                            std::function<T()> g, std::function<void(T)> s, T end) {
  auto& kept = spare[kPluginSlot<T>];
  if (kept.empty()) return std::make_unique<ValuePlugin<T>>(std::move(g), std::move(s), end);
  std::unique_ptr<TweenPlugin> p = std::move(kept.back());
  kept.pop_back();
  static_cast<ValuePlugin<T>*>(p.get())->Reuse(std::move(g), std::move(s), end);
  return p;
}

}  // namespace

void TweenManager::KeepPlugin(std::unique_ptr<TweenPlugin> plugin) {
  if (!plugin) return;
  KeepValuePlugin<float>(plugin, sparePlugins_) || KeepValuePlugin<Vec2>(plugin, sparePlugins_) ||
      KeepValuePlugin<Vec3>(plugin, sparePlugins_) || KeepValuePlugin<Color>(plugin, sparePlugins_);
}

void TweenManager::FreeDead() {
  for (uint32_t i : dead_) {
    TweenRecord& r = pool_[i];
    if (!r.used) continue;
    Unindex(i);
    KeepPlugin(std::move(r.plugin));
    uint32_t gen = r.gen + 1;
    r = TweenRecord{};
    r.gen = gen == 0 ? 1 : gen;
    free_.push_back(i);
  }
  dead_.clear();
}

void TweenManager::Update(float dt, float udt) {
  {
    Busy busy(*this);
    // The count is fixed up front, so tweens made by callbacks during this step first move in the
    // next one.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      uint32_t idx = active_[i];
      TweenRecord& r = pool_[idx];
      // A finished tween without autoKill stays in the list but is passed over until something
      // clears `complete`.
      if (r.killed || r.nested || !r.playing || r.complete) continue;
      if (!r.TargetAlive()) {
        // KillIndex rather than Kill: once the target is gone, no kill callback runs.
        KillIndex(idx);
        continue;
      }
      try {
        Step(r, r.ignoreTimeScale ? udt : dt);
      } catch (const std::exception& e) {
        Log::Error(std::string("Tween failed and was killed: ") + e.what());
        KillIndex(idx);
        continue;
      } catch (...) {
        Log::Error("Tween failed with an unknown exception and was killed");
        KillIndex(idx);
        continue;
      }
      // Runs after MoveTo has fired onComplete, so onKill comes last.
      if (r.complete && r.autoKill && !r.killed) Kill(idx, false);
    }
  }
  // Leaving the block above may have collected nothing, as Collect waits for its quarter. Here the
  // killed records go whatever their share, and their slots are freed unless an outer walk is
  // still running.
  CompactActive();
  if (busy_ == 0) FreeDead();
}

std::minstd_rand& TweenRandom() { return TweenManager::Get().rng_; }

namespace {
TweenManager& M() { return TweenManager::Get(); }
}  // namespace

// ---- Tweens ----

void Tweens::Install() {
  auto& m = M();
  m.hook_ = App::OnPhase(Phase::Late).Connect([] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) { M().Update(deltaTime, unscaledDeltaTime); }

engine::Sequence Tweens::Sequence() {
  Tween t = M().Create(nullptr, nullptr, 0, true);
  return engine::Sequence(t);
}

Tween Tweens::Make(Object* target, std::unique_ptr<TweenPlugin> plugin, float duration) {
  return M().Create(target, std::move(plugin), duration, false);
}

Tween Tweens::ToValue(Object* target, std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return Make(target, ValuePluginFor<float>(M().sparePlugins_, std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 end, float d) {
  return Make(target, ValuePluginFor<Vec2>(M().sparePlugins_, std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 end, float d) {
  return Make(target, ValuePluginFor<Vec3>(M().sparePlugins_, std::move(g), std::move(s), end), d);
}
Tween Tweens::ToValue(Object* target, std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return Make(target, ValuePluginFor<Color>(M().sparePlugins_, std::move(g), std::move(s), end), d);
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  auto& m = M();
  const std::vector<uint32_t>* of = m.TweensOf(target);
  if (!of) return 0;
  // A copy in pool order: kill callbacks may make new tweens of the same target. The copy is kept
  // for its capacity; a kill from a kill callback finds it taken and makes its own.
  std::vector<uint32_t> indices = std::move(m.spareKillList_);
  indices.assign(of->begin(), of->end());
  std::sort(indices.begin(), indices.end());
  int count = 0;
  TweenManager::Busy busy(m);
  for (uint32_t i : indices) {
    TweenRecord& r = m.pool_[i];
    if (!r.used || r.killed || r.muted || r.target != target || !r.TargetAlive()) continue;
    ++count;
    if (!r.nested) {
      m.Kill(i, complete);
    } else {
      if (complete && r.started && !r.isSequence && r.TargetAlive()) {
        r.loop = r.loops - 1;
        r.time = r.duration;
        m.ApplyLeaf(r, m.Internal(r, r.loop, r.time), true);
      }
      r.muted = true;
    }
  }
  indices.clear();
  m.spareKillList_ = std::move(indices);
  return count;
}

int Tweens::KillAll(bool complete) {
  auto& m = M();
  int count = 0;
  TweenManager::Busy busy(m);
  const size_t n = m.active_.size();  // tweens made by kill callbacks survive
  for (size_t i = 0; i < n; ++i) {
    uint32_t idx = m.active_[i];
    TweenRecord& r = m.pool_[idx];
    // Nested tweens are not counted; they die with their sequence.
    if (r.killed || r.nested) continue;
    ++count;
    m.Kill(idx, complete);
  }
  return count;
}

void Tweens::PauseAll() {
  auto& m = M();
  for (uint32_t i : m.active_)
    if (!m.pool_[i].nested) m.pool_[i].playing = false;
}

void Tweens::PlayAll() {
  auto& m = M();
  for (uint32_t i : m.active_)
    if (!m.pool_[i].nested && !m.pool_[i].killed) m.pool_[i].playing = true;
}

bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  auto& m = M();
  const std::vector<uint32_t>* of = m.TweensOf(target);
  if (!of) return false;
  for (uint32_t i : *of) {
    const TweenRecord& r = m.pool_[i];
    // `playing` is not checked, so a paused tween still counts.
    if (r.used && !r.killed && !r.muted && r.target == target && !r.complete && r.TargetAlive()) return true;
  }
  return false;
}

int Tweens::ActiveCount() {
  auto& m = M();
  int n = 0;
  // The list can hold killed or adopted entries until it is compacted, so its size alone would
  // count too many.
  for (uint32_t i : m.active_)
    if (!m.pool_[i].killed && !m.pool_[i].nested) ++n;
  return n;
}

// Counts slots, including freed ones waiting for reuse.
size_t Tweens::PoolSize() { return M().pool_.size(); }

void Tweens::SetRandomSeed(uint32_t seed) { M().rng_.seed(seed ? seed : 1); }

}  // namespace engine
