/*
 * Moves a transform along a polyline at a speed that depends on the ease alone, not on the
 * waypoint spacing. Setup turns the waypoints into points, sampling a curve if asked, and sums up
 * their distances from the start. Apply maps eased progress to a distance, finds the piece holding
 * it and interpolates there, then lets Face turn the object. Setup must run before Apply has
 * anything to play.
 */
#include "engine/tween/path_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/tween/tween_plugin.h"

namespace engine {
namespace {

// The curve between p1 and p2: s = 0 gives p1 and s = 1 gives p2, while p0 and p3 only shape the
// tangents.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
  float s2 = s * s, s3 = s2 * s;
  return (p1 * 2.f + (p2 - p0) * s + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * s2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * s3) *
         0.5f;
}

class PathPlugin : public TweenPlugin {
 public:
  PathPlugin(Transform* t, bool local, std::vector<Vec3> waypoints, PathOptions options)
      : t_(t), local_(local), waypoints_(std::move(waypoints)), options_(options) {}

  void Setup(bool relative) override {
    Vec3 start = local_ ? t_->localPosition() : t_->position();
    std::vector<Vec3> ctrl;
    ctrl.reserve(waypoints_.size() + 2);
    ctrl.push_back(start);
    // Relative waypoints all count from the start, not from one another: start x 1 with offsets 2
    // and 3 gives 3 and 4.
    for (Vec3 w : waypoints_) ctrl.push_back(relative ? start + w : w);
    if (options_.closed) ctrl.push_back(start);
    points_.clear();
    if (options_.type == PathType::CatmullRom && ctrl.size() > 2) {
      const int res = std::max(1, options_.resolution);
      const int n = static_cast<int>(ctrl.size());
      auto at = [&](int i) {
        // The last control point repeats the first, so indices wrap over n - 1 points. With n = 4,
        // -1 becomes 2 and 4 becomes 1; the added n - 1 is needed because % keeps a negative sign.
        if (options_.closed) return ctrl[static_cast<size_t>(((i % (n - 1)) + (n - 1)) % (n - 1))];
        return ctrl[static_cast<size_t>(std::clamp(i, 0, n - 1))];
      };
      points_.push_back(ctrl[0]);
      for (int i = 0; i + 1 < n; ++i)
        for (int k = 1; k <= res; ++k)
          points_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / res));
    } else {
      points_ = ctrl;
    }
    lengths_.assign(points_.size(), 0.f);
    for (size_t i = 1; i < points_.size(); ++i)
      lengths_[i] = lengths_[i - 1] + Vec3::Distance(points_[i - 1], points_[i]);
    last_ = 0;
    backward_ = false;
  }
  void MakeFrom(bool relative) override { Setup(relative); }

  void Apply(float e, int64_t) override {
    if (points_.empty()) return;
    const float total = lengths_.back();
    float s = std::clamp(e, 0.f, 1.f) * total;
    // An unchanged distance keeps the previous direction, so a repeated step does not flip the
    // facing.
    if (s != last_) backward_ = s < last_;
    last_ = s;
    size_t seg = 0;
    if (points_.size() > 1) {
      seg = static_cast<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), s) - lengths_.begin());
      // With lengths {0, 2, 5} and s = 3, upper_bound gives 2 and seg becomes 1, a third of the
      // way along. The clamp keeps s = 5 on the last piece.
      seg = std::clamp<size_t>(seg, 1, points_.size() - 1) - 1;  // points_[seg] .. points_[seg + 1]
      // Exactly on a joint, backward travel belongs to the earlier piece, the one being entered.
      if (backward_ && seg > 0 && s <= lengths_[seg]) --seg;
    }
    Vec3 p = points_[seg];
    if (points_.size() > 1) {
      float len = lengths_[seg + 1] - lengths_[seg];
      p = len > 0 ? Vec3::Lerp(points_[seg], points_[seg + 1], (s - lengths_[seg]) / len) : points_[seg + 1];
    }
    if (local_)
      t_->SetLocalPosition(p);
    else
      t_->SetPosition(p);
    if (options_.facing != PathFacing::None) Face(seg);
  }

  float Distance() const override { return lengths_.empty() ? 0 : lengths_.back(); }

 private:
  void Face(size_t seg) {
    // The direction of the nearest piece with a length, looking the way the tween travels.
    Vec3 d{};
    const size_t pieces = points_.size() - 1;
    for (size_t step = 0; step < pieces; ++step) {
      size_t i = backward_ ? seg - std::min(step, seg) : std::min(seg + step, pieces - 1);
      d = points_[i + 1] - points_[i];
      if (d.x * d.x + d.y * d.y > 1e-12f) break;
      d = {};
    }
    if (d.x == 0 && d.y == 0) return;
    if (backward_) d = -d;
    float deg = std::atan2(d.y, d.x) * 180.f / 3.14159265358979f;
    // atan2 gives the angle for the +x axis; +y is already 90 degrees ahead of it.
    if (options_.facing == PathFacing::Up) deg -= 90.f;
    if (local_)
      t_->SetLocalRotation(deg);
    else
      t_->SetRotation(deg);
  }

  Transform* t_;
  bool local_;
  std::vector<Vec3> waypoints_;
  PathOptions options_;
  std::vector<Vec3> points_;
  std::vector<float> lengths_;
  float last_ = 0;
  bool backward_ = false;
};

}  // namespace

Tween DOPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options) {
  return Tweens::Make(t, std::make_unique<PathPlugin>(t, false, std::move(waypoints), options), duration);
}

Tween DOLocalPath(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options) {
  return Tweens::Make(t, std::make_unique<PathPlugin>(t, true, std::move(waypoints), options), duration);
}

}  // namespace engine
