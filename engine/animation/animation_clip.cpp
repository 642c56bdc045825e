/*
 * Evaluates keyframe tracks and writes the results into live objects. The building methods sort
 * their keys by time and pass them to Add, which also extends the automatic length; Sample relies
 * on that order for its binary searches. Sample sets values and FireEvents runs callbacks, so a
 * player calls both and chooses the time window for the events. The clip keeps no playback
 * position, so several players can share one.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// The early returns leave only times strictly between the first and last key, so next - 1 is valid
// and next is not the end. With keys at 1 s and 3 s, t = 1.5 gives u = 0.25, which the earlier
// key's ease then reshapes.
Vec3 ValueAt(const std::vector<Vec3Key>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Vec3Key& k) { return v < k.time; });
  const Vec3Key& b = *next;
  const Vec3Key& a = *(next - 1);
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1.f;
  float e = EaseValue(a.ease, u);
  return a.value + (b.value - a.value) * e;
}

void SetAlpha(GameObject* g, float a) {
  if (auto* cg = g->GetComponent<CanvasGroup>()) cg->alpha = a;
  else if (auto* gr = g->GetComponent<Graphic>()) gr->SetAlpha(a);
  else if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->SetAlpha(a);
}

void SetSprite(GameObject* g, const SpritePtr& s) {
  if (auto* sr = g->GetComponent<SpriteRenderer>()) sr->SetSprite(s);
  else if (auto* im = g->GetComponent<Image>()) im->SetSprite(s);
}

}  // namespace

void AnimationClip::Add(Track t, float lastTime) {
  autoLength_ = std::max(autoLength_, lastTime);
  tracks_.push_back(std::move(t));
}

// Stable, so two keys at the same time make a jump: with A and B both at 1 s between other keys,
// the value runs up to A and goes on from B.
static void SortKeys(std::vector<Vec3Key>& k) {
  std::stable_sort(k.begin(), k.end(), [](const Vec3Key& a, const Vec3Key& b) { return a.time < b.time; });
}

// Puts the number in x so that rotation and alpha share the sorting and interpolation of vector
// tracks.
static std::vector<Vec3Key> Widen(const std::vector<FloatKey>& keys) {
  std::vector<Vec3Key> out;
  for (auto& k : keys) out.push_back({k.time, {k.value, 0, 0}, k.ease});
  return out;
}

AnimationClip& AnimationClip::Position(const std::string& path, std::vector<Vec3Key> keys) {
  SortKeys(keys);
  float last = keys.empty() ? 0 : keys.back().time;
  Add({path, Property::Position, std::move(keys), {}}, last);
  return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, std::vector<Vec3Key> keys) {
  SortKeys(keys);
  float last = keys.empty() ? 0 : keys.back().time;
  Add({path, Property::Scale, std::move(keys), {}}, last);
  return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, std::vector<FloatKey> keys) {
  auto w = Widen(keys);
  SortKeys(w);
  float last = w.empty() ? 0 : w.back().time;
  Add({path, Property::Rotation, std::move(w), {}}, last);
  return *this;
}

AnimationClip& AnimationClip::Alpha(const std::string& path, std::vector<FloatKey> keys) {
  auto w = Widen(keys);
  SortKeys(w);
  float last = w.empty() ? 0 : w.back().time;
  Add({path, Property::Alpha, std::move(w), {}}, last);
  return *this;
}

AnimationClip& AnimationClip::Sprites(const std::string& path, std::vector<SpriteKey> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
  float last = keys.empty() ? 0 : keys.back().time;
  Add({path, Property::Sprite, {}, std::move(keys)}, last);
  return *this;
}

// Events with equal times run in the order they were added. The length grows too, so an event
// after the last key is still reached.
AnimationClip& AnimationClip::Event(float time, std::function<void()> fn) {
  events_.push_back({time, std::move(fn)});
  std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.first < b.first; });
  autoLength_ = std::max(autoLength_, time);
  return *this;
}

void AnimationClip::Sample(GameObject* root, float time) const {
  if (!root) return;
  for (const Track& t : tracks_) {
    // Paths are looked up on every call, so a missing child is skipped until it exists.
    Transform* tr = t.path.empty() ? root->transform() : root->transform()->Find(t.path);
    if (!tr) continue;
    GameObject* g = tr->gameObject();
    switch (t.property) {
      case Property::Position: {
        Vec3 v = ValueAt(t.keys, time);
        if (auto* rt = dynamic_cast<RectTransform*>(tr)) {
          rt->SetAnchoredPosition({v.x, v.y});
          // The anchored position covers only x and y; z is written separately, with x and y read
          // back so that they stay as just set.
          Vec3 lp = rt->localPosition();
          if (lp.z != v.z) rt->SetLocalPosition({lp.x, lp.y, v.z});
        } else {
          tr->SetLocalPosition(v);
        }
        break;
      }
      case Property::Rotation: tr->SetLocalRotation(ValueAt(t.keys, time).x); break;
      case Property::Scale: tr->SetLocalScale(ValueAt(t.keys, time)); break;
      case Property::Alpha: SetAlpha(g, ValueAt(t.keys, time).x); break;
      case Property::Sprite: {
        if (t.sprites.empty()) break;
        // Sprites switch without blending: with keys at 0, 0.1 and 0.2, time 0.15 shows the
        // second.
        auto next = std::upper_bound(t.sprites.begin(), t.sprites.end(), time,
                                     [](float v, const SpriteKey& k) { return v < k.time; });
        const SpriteKey& k = next == t.sprites.begin() ? t.sprites.front() : *(next - 1);
        SetSprite(g, k.sprite);
        break;
      }
    }
  }
}

// The window excludes its start, so successive calls for 0.2 to 0.5 and 0.5 to 0.7 fire an event
// at 0.5 once.
void AnimationClip::FireEvents(float from, float to) const {
  for (auto& [time, fn] : events_)
    if ((time > from || (from < 0 && time >= 0)) && time <= to && fn) fn();
}

}  // namespace engine
