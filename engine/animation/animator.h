// An animator: named states, each playing a clip, and transitions between them taken on a trigger or
// when a state's clip ends. The first state added is the default; the animator returns to it (and
// forgets its triggers) whenever it is enabled again. Triggers stay set until a transition uses them
// or ResetTrigger clears them. Transitions are immediate (no blending). Animators step after every
// Update, in game time or in unscaled time.
//
//   auto* anim = dialog->AddComponent<Animator>();
//   anim->AddState("Idle");
//   anim->AddState("show", showClip);
//   anim->AddState("hide", hideClip);
//   anim->AddTransition("Idle", "show", "show");
//   anim->AddExitTransition("show", "Idle");
//   anim->AddTransition("Idle", "hide", "hide");
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // 0..1 over one play of the clip; looping clips count on past 1
  float length = 0;          // seconds of one play at speed 1
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;
  // Raised with the state's name when its clip completes (each loop of a looping clip).
  Signal<const std::string&> onStateComplete;

  void AddState(const std::string& name, AnimationClipPtr clip = nullptr, float stateSpeed = 1);
  bool HasState(const std::string& name) const;
  void SetDefaultState(const std::string& name);
  // From `from` (empty: from any state) to `to` when `trigger` is set.
  void AddTransition(const std::string& from, const std::string& to, const std::string& trigger);
  // From `from` to `to` when the clip of `from` ends.
  void AddExitTransition(const std::string& from, const std::string& to);

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;

  // Starts a state at once at `normalizedTime` (0: the start), whatever state is current.
  void Play(const std::string& state, float normalizedTime = 0);

  const std::string& currentStateName() const { return current_; }
  bool IsName(const std::string& name) const { return current_ == name; }
  float normalizedTime() const;
  float currentClipLength() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  // The clip of a state (null for none).
  AnimationClipPtr ClipOf(const std::string& state) const;

  // Advances the animator by `dt` seconds (the animation step calls it every frame).
  void Step(float dt);
  std::string TypeName() const override { return "Animator"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct State {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
  };
  struct Transition {
    std::string from, to, trigger;  // an empty trigger: on the clip's end
  };
  const State* Find(const std::string& name) const;
  void Enter(const std::string& name, float time);
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_;
  std::string default_, current_;
  float time_ = 0;
  bool completed_ = false;
  bool enabledBefore_ = false;
  bool sampled_ = false;
};

// Installs the per-frame animation step (once).
void InstallAnimation();
void ShutdownAnimation();

}  // namespace engine
