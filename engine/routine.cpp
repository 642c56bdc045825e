/*
 * Runs coroutines on behalf of components. StartRoutine takes over the coroutine and runs it at
 * once up to its first wait, where BeginWait notes in the shared RoutineState what must happen
 * next. TickRoutines tests that note in later frames and resumes the innermost coroutine through
 * ResumeRoutine. EraseRoutine frees the coroutine when it ends, fails or is stopped.
 */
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
  // On refusal the Routine parameter still owns the coroutine and destroys it with none of its
  // body run.
  if (!owner || owner->destroying_ || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object '" +
               (owner ? owner->gameObject()->name() : std::string("?")) + "' is inactive");
    return 0;
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutine_++;
  e->owner = owner;
  e->ownerLife = owner->Life();
  e->top = routine.Release();
  e->state = std::make_unique<RoutineState>();
  // The coroutine is still suspended at its start, so the state is in place before its first
  // co_await needs it.
  e->top.promise().state = e->state.get();
  e->state->leaf = e->top;
  RoutineId id = e->id;
  // The entry must be stored before the first resume, because ResumeRoutine finds it by id and the
  // body may stop its owner's routines.
  routines_.emplace(id, std::move(e));
  routinesByOwner_[owner].push_back(id);
  ResumeRoutine(id);
  return id;  // stopping an id that already ended is harmless
}

void World::ResumeRoutine(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineEntry* e = it->second.get();
  if (e->killed || e->running) return;
  e->running = true;
  // Cleared before resuming, since the body records its next wait while it runs.
  e->state->kind = WaitKind::None;
  e->state->condition = nullptr;
  e->state->leaf.resume();
  e->running = false;
  if (e->killed || e->top.done() || e->state->failed) {
    // The routine may have started or stopped others: look it up again.
    auto again = routines_.find(id);
    if (again != routines_.end()) EraseRoutine(again);
  }
}

void World::EraseRoutine(std::map<RoutineId, std::unique_ptr<RoutineEntry>>::iterator it) {
  RoutineEntry* e = it->second.get();
  auto owned = routinesByOwner_.find(e->owner);
  if (owned != routinesByOwner_.end()) {
    std::vector<RoutineId>& ids = owned->second;
    auto at = std::find(ids.begin(), ids.end(), e->id);
    if (at != ids.end()) {
      *at = ids.back();
      ids.pop_back();
    }
    if (ids.empty()) routinesByOwner_.erase(owned);
  }
  // The handle is copied out because erasing frees the entry. Destroying the frame last means that
  // destructors of its locals which call StopRoutine with this id find nothing.
  auto h = e->top;
  routines_.erase(it);
  h.destroy();
}

void World::StopRoutine(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // A running coroutine must not be destroyed under itself; ResumeRoutine erases it once it
  // suspends.
  if (it->second->running) {
    it->second->killed = true;
    return;
  }
  EraseRoutine(it);
}

void World::StopRoutinesOf(const Component* owner) {
  auto owned = routinesByOwner_.find(owner);
  if (owned == routinesByOwner_.end()) return;
  std::vector<RoutineId> ids = owned->second;  // stopping changes the list
  for (RoutineId id : ids) StopRoutine(id);
}

void World::TickRoutines() {
  // Resumed routines may start or stop others, so the loop walks a copy of the ids; ones started
  // meanwhile wait for the next tick.
  std::vector<RoutineId> ids;
  ids.reserve(routines_.size());
  for (auto& [id, e] : routines_) ids.push_back(id);
  uint64_t frame = Time::frameCount();
  for (RoutineId id : ids) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    RoutineEntry* e = it->second.get();
    if (e->running || e->killed) continue;
    // The life record is tested first because the owner pointer may dangle. An inactive owner ends
    // the routine instead of pausing it.
    if (!e->ownerLife->alive || e->owner->destroying_ || !e->owner->gameObject()->activeInHierarchy()) {
      StopRoutine(id);
      continue;
    }
    RoutineState& s = *e->state;
    if (s.frame >= frame) continue;  // every wait lasts at least until the next frame
    bool ready = false;
    switch (s.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::GameTime: ready = Time::time() >= s.until; break;
      case WaitKind::RealTime: ready = Time::realtimeSinceStartup() >= s.until; break;
      case WaitKind::Condition: ready = !s.condition || s.condition(); break;
    }
    if (ready) ResumeRoutine(id);
  }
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
