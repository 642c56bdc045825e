// The tutorial: four steps (buy two planes, merge, send a plane to the runway, call it back), each
// shown by an animated pointer. Progress lives in the flags "buyed_plane", "merged_plane",
// "runned_plane" and "returned_plane" (Utils); the code where the player acts sets them and asks the
// guide to look again:
//
//   if (!Utils::IsGuideDone()) { Utils::SetMergedPlane(); GuideManager::Ins->HideGuides();
//                                GuideManager::Ins->UpdateAfter(1); }
//
// In remote play (the focus ring shows) one pointer shows the remote's way instead: it sits on what to
// press OK on (the buy button, the plane to pick up, the runway or the plane to drop on, the flying
// plane) with a hint to press OK, and the focus is put on that target when the step begins.
//
// Other code reads the step on screen, GuideManager::ShowGuide: 0 none, 1 buy, 2 merge, 3 start a
// flight, 4 call back (GuideManager::CurrentStep() answers 0 when no guide exists).
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/tween/tween.h"
#include "game/core/singleton.h"

namespace game {

// The step the flags point at, first match wins: 1 while fewer than two planes were bought, 2 until
// the first merge, 3 until the first flight, 4 until the first return, 0 once the tutorial is done.
// Step 4 is only shown while the plane on the first occupied slot is flying.
int32_t ChooseGuideStep(int32_t buyedPlane, bool mergedPlane, bool runnedPlane, bool returnedPlane);

// The stored tutorial flags, and what stands on the field.
struct GuideProgress {
  int32_t buyedPlane = 0;
  bool mergedPlane = false, runnedPlane = false, returnedPlane = false;
  bool operator==(const GuideProgress&) const = default;
};
struct GuideField {
  int32_t parked = 0;   // planes standing on their slots
  int32_t flying = 0;   // planes in the air or taking off
  int32_t boxes = 0;    // unopened boxes (planes still to come)
  bool pair = false;    // two parked planes of one level
};
// The flags the tutorial can go on with on this field: the stored ones, or those of an earlier step
// when the field cannot satisfy the step they point at (a merge step with no two planes of one level
// goes back to buying, a call-back step with nothing in the air goes back to sending a plane off, a
// field with no plane at all goes back to buying). Boxes still to open leave the flags as they are.
GuideProgress RecoverGuideProgress(GuideProgress stored, GuideField field);

class GuideManager : public Singleton<GuideManager> {
 public:
  // Pointer objects, set where the guide is placed (BuildGuideLayer makes them).
  engine::Ref<engine::GameObject> buyGuide;     // over the buy button
  engine::Ref<engine::GameObject> mergeGuide;   // over the merge spot (the first two planes)
  engine::Ref<engine::GameObject> returnGuide;  // placed on the flying plane
  engine::Ref<engine::GameObject> finger;       // moves from a plane to the runway
  engine::Ref<engine::GameObject> startGuide;   // the send-to-runway hint (holds the finger)
  engine::Ref<engine::GameObject> remoteGuide;  // remote play's pointer ("RemoteGuide")

  // The step on screen: 0 none, 1 buy, 2 merge, 3 start flight, 4 call back.
  int32_t ShowGuide = 0;

  // Re-evaluates the step after `time` seconds of game time, waiting while a dialog is open.
  void UpdateAfter(float time);
  // ShowGuide = 0 and every pointer hidden.
  void HideGuides();
  // Evaluates the flags now and shows the step they point at (the last stage of UpdateAfter).
  void Evaluate();

  // ShowGuide of the live guide, or 0 when the screen has none.
  static int32_t CurrentStep() { return Ins ? Ins->ShowGuide : 0; }

  std::string TypeName() const override { return "GuideManager"; }

 protected:
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // Remote play: the pointer on the step's target, the touch pointers hidden.
  void ShowRemoteGuide();
  void HideRemoteGuide();
  int32_t _remoteStep = 0;      // the step (x2, +1 while carrying) the focus was last put for
  bool _remoteShown = false;
  std::string _remoteTip = "RemoteGuide_Buy";  // the hint the bubble shows
  engine::Routine EvaluateAfter(float time);
  void ShowBuyGuide();
  void ShowMergeGuide();
  void ShowStartFinger();
  void ShowReturnGuide(engine::Transform* plane);
  engine::Sequence _sequence;       // the send-to-runway finger's loop
  engine::Sequence _mergeSequence;  // the merge finger's loop
  engine::Tween _buyPulse;          // the buy finger's tap
  friend GuideManager* BuildGuideLayer(engine::Transform* parent, engine::Transform* buyButton);
  engine::Ref<engine::Transform> _buyButton;
};

// Builds the tutorial pointers under `parent` (the home screen's canvas), named "BuyGuide",
// "MergeGuide", "StartGuide" (with its "Finger"), "ReturnGuide" and "RemoteGuide", all hidden, and the GuideManager
// that drives them. `buyButton` is the object the buy pointer sits on; the merge pointer moves from
// the second parked plane to the first.
GuideManager* BuildGuideLayer(engine::Transform* parent, engine::Transform* buyButton);

}  // namespace game
