#include "engine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/timer.h"
#include "engine/world.h"

namespace engine {

// With failed set, the final awaiter does not go on to an awaiting parent, so control falls back
// to ResumeRoutine, which erases the whole chain.
void Routine::promise_type::unhandled_exception() {
  if (state) state->failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in routine: ") + e.what());
  } catch (...) {
    Log::Error("Exception in routine");
  }
}

namespace detail {

void BeginWait(RoutineState* state, WaitKind kind, double until, std::function<bool()> cond) {
  if (!state) {
    Log::Error("A routine waited without being started by StartRoutine");
    return;
  }
  state->kind = kind;
  state->until = until;
  state->condition = std::move(cond);
  // TickRoutines compares this with the current frame: a wait begun in frame 10 is first tested in
  // frame 11, even for zero seconds.
  state->frame = Time::frameCount();
}

double GameTimeNow() { return Time::time(); }
double RealTimeNow() { return Time::realtimeSinceStartup(); }

}  // namespace detail

RoutineId World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner || owner->destroying_ || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" +
               (owner ? owner->gameObject()->name() : std::string("?")) + "' is inactive");
    return 0;
  }
  if (!tickingRoutines_ && routines_.size() > 64 && liveRoutines_ < routines_.size() / 2) CompactRoutines();
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutine_++;
  e->owner = owner;
  e->ownerLife = owner->Life();
  e->top = routine.Release();
  e->top.promise().state = &e->state;
  e->state.leaf = e->top;
  e->nextOfOwner = owner->routines_;
  if (owner->routines_) owner->routines_->prevOfOwner = e.get();
  owner->routines_ = e.get();
  RoutineId id = e->id;
  e->slot = routines_.size();
  routines_.push_back({id, std::move(e)});
  ++liveRoutines_;
  ResumeRoutine(routines_.size() - 1);
  return id;  // stopping an id that already ended is harmless
}

size_t World::FindRoutine(RoutineId id) const {
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const RoutineSlot& s, RoutineId v) { return s.id < v; });
  if (it == routines_.end() || it->id != id || !it->entry) return static_cast<size_t>(-1);
  return static_cast<size_t>(it - routines_.begin());
}

void World::ResumeRoutine(size_t slot) {
  RoutineEntry* e = routines_[slot].entry.get();
  if (!e || e->killed || e->running) return;
  e->running = true;
  e->state.kind = WaitKind::None;
  e->state.condition = nullptr;
  e->state.leaf.resume();
  e->running = false;
  // The routine may have started or stopped others (a running one is only marked), and the table may
  // have closed up meanwhile: the entry knows where it is now.
  slot = e->slot;
  if (e->killed || e->top.done() || e->state.failed) {
    EraseRoutine(slot);
    return;
  }
  RoutineSlot& s = routines_[slot];
  s.kind = e->state.kind;
  s.frame = e->state.frame;
  s.until = e->state.until;
}

void World::EraseRoutine(size_t slot) {
  std::unique_ptr<RoutineEntry> e = std::move(routines_[slot].entry);
  --liveRoutines_;
  if (e->nextOfOwner) e->nextOfOwner->prevOfOwner = e->prevOfOwner;
  if (e->prevOfOwner) e->prevOfOwner->nextOfOwner = e->nextOfOwner;
  else if (e->ownerLife->alive && e->owner->routines_ == e.get()) e->owner->routines_ = e->nextOfOwner;
  auto h = e->top;
  e.reset();
  h.destroy();
}

void World::CompactRoutines() {
  size_t out = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i].entry) continue;
    routines_[i].entry->slot = out;
    if (i != out) routines_[out] = std::move(routines_[i]);
    ++out;
  }
  routines_.resize(out);
}

void World::StopRoutine(RoutineId id) {
  size_t slot = FindRoutine(id);
  if (slot == static_cast<size_t>(-1)) return;
  if (routines_[slot].entry->running) {
    routines_[slot].entry->killed = true;
    return;
  }
  EraseRoutine(slot);
}

void World::StopRoutinesOf(const Component* owner) {
  // Ending one may end or start others of the same owner: start again from the owner's first
  // routine each time, passing over those already told to stop.
  for (;;) {
    RoutineEntry* e = owner->routines_;
    while (e && e->killed) e = e->nextOfOwner;
    if (!e) return;
    if (e->running) e->killed = true;  // ends when it next suspends
    else EraseRoutine(e->slot);
  }
}

void World::TickRoutines() {
  // The routines there when the tick began, in the order they started; those started meanwhile
  // wait for the next frame. Slots stay where they are until the tick is over.
  bool nested = tickingRoutines_;
  tickingRoutines_ = true;
  size_t count = routines_.size();
  uint64_t frame = Time::frameCount();
  for (size_t i = 0; i < count; ++i) {
    const RoutineSlot& slot = routines_[i];
    if (!slot.entry || slot.frame >= frame) continue;
    // Not due yet: nothing to read. (Its owner's end stops it, and a due one's owner is checked below.)
    if (slot.kind == WaitKind::GameTime && Time::time() < slot.until) continue;
    if (slot.kind == WaitKind::RealTime && Time::realtimeSinceStartup() < slot.until) continue;
    RoutineEntry* e = slot.entry.get();
    if (e->running || e->killed) continue;
    if (!e->ownerLife->alive || e->owner->destroying_ || !e->owner->gameObject()->activeInHierarchy()) {
      EraseRoutine(i);
      continue;
    }
    RoutineState& s = e->state;
    if (s.frame >= frame) continue;  // every wait lasts at least until the next frame
    bool ready = false;
    switch (s.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::GameTime: ready = Time::time() >= s.until; break;
      case WaitKind::RealTime: ready = Time::realtimeSinceStartup() >= s.until; break;
      case WaitKind::Condition: ready = !s.condition || s.condition(); break;
    }
    if (ready) ResumeRoutine(i);
  }
  tickingRoutines_ = nested;
  if (!nested && liveRoutines_ < routines_.size() / 2) CompactRoutines();
}

// ---------------------------------------------------------------- Timer

namespace {
// Both parameters are taken by value so that the coroutine frame keeps them after Schedule
// returns.
Routine TimerRoutine(float delay, std::function<void()> task) {
  co_await WaitForSeconds(delay);
  task();
}
}  // namespace

RoutineId Timer::Schedule(Component* owner, float delay, std::function<void()> task) {
  if (!owner) return 0;
  return owner->StartRoutine(TimerRoutine(delay, std::move(task)));
}

}  // namespace engine
