// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink(SpriteRenderer* s) {
//     for (;;) { s->SetAlpha(0); co_await engine::WaitForSeconds(0.5f); s->SetAlpha(1); co_await engine::NextFrame(); }
//   }
//   StartRoutine(Blink(renderer));
//
// Waits: WaitForSeconds (game time, follows the time scale), WaitForSecondsRealtime, NextFrame,
// WaitUntil(condition), and another Routine (runs it to the end first). A routine is a plain function
// or member function returning Routine; do not write a capturing lambda as a coroutine (its captures
// die with the lambda object).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/block_pool.h"

namespace engine {

using RoutineId = uint64_t;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Condition };

// What the innermost running coroutine of a routine waits for.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // game or real time
  std::function<bool()> condition;
  std::coroutine_handle<> leaf;  // the coroutine to resume
  uint64_t frame = 0;            // frame in which the wait began
  bool failed = false;           // an exception escaped: the routine ends
};

class Routine {
 public:
  struct promise_type {
    // Frames come from the engine's block pool (the larger ones from the general allocator).
    AERO_POOLED_BLOCKS
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation && !(p.state && p.state->failed)) {
          if (p.state) p.state->leaf = p.continuation;
          return p.continuation;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over (the scheduler owns top-level routines).
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it to its end before the awaiting one goes on.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& child = handle_.promise();
    child.continuation = parent;
    child.state = parent.promise().state;
    if (child.state) child.state->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
// Records a wait in the awaiting routine's state.
void BeginWait(RoutineState* state, WaitKind kind, double until, std::function<bool()> cond);
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::BeginWait(h.promise().state, WaitKind::GameTime, detail::GameTimeNow() + seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::BeginWait(h.promise().state, WaitKind::RealTime, detail::RealTimeNow() + seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::BeginWait(h.promise().state, WaitKind::NextFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    detail::BeginWait(h.promise().state, WaitKind::Condition, 0, std::move(condition));
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
