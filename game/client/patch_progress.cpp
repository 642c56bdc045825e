/*
 * Builds and drives the download card from one shared instance. Show makes the card from its
 * template or wakes the existing one, SetProgress then fills it, SetInstalling switches it to the
 * final state, and Hide only deactivates it so that the next Show can reuse it. The template has
 * to be registered before the first Show.
 */
#include "game/client/patch_progress.h"

#include <algorithm>
#include <cstdio>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/u_resources.h"
#include "game/localization/localized_util.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

constexpr float kWidth = 900, kHeight = 250, kBarWidth = 780, kBarHeight = 36;
// High on the screen, just below the home screen's counters, clear of the guide tips and buttons.
constexpr float kCardY = 520;

engine::GameObject* BuildPatchProgress(engine::Transform* parent) {
  engine::RectTransform* root = skin::Box("PatchProgress", parent, {kWidth, kHeight}, {0, kCardY});
  auto* p = root->gameObject()->AddComponent<PatchProgress>();
  auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;  // play goes on underneath
  group->interactable = false;
  skin::Sliced(root, "PanelDark", engine::Color(0.08f, 0.06f, 0.16f, 0.9f))->raycastTarget = false;
  p->title = skin::Label("Title", root, LocalizedUtil::t("Patch_Downloading"), {kWidth - 80, 64}, {0, 66}, 46,
                         engine::Color::White());
  engine::RectTransform* track = skin::Box("BarTrack", root, {kBarWidth, kBarHeight}, {0, -2});
  auto* back = track->gameObject()->AddComponent<engine::Image>();
  back->color = engine::Color(1.f, 1.f, 1.f, 0.16f);
  back->raycastTarget = false;
  engine::RectTransform* fill = skin::Fill("BarFill", track);
  p->bar = fill->gameObject()->AddComponent<engine::Image>();
  p->bar->type = engine::ImageType::Filled;
  p->bar->fillMethod = engine::FillMethod::Horizontal;
  p->bar->color = engine::Color::FromRGB(0xffc94f);
  p->bar->raycastTarget = false;
  p->bar->SetFillAmount(0);
  p->detail = skin::Label("Detail", root, "", {kWidth - 80, 56}, {0, -70}, 36, engine::Color(1.f, 1.f, 1.f, 0.85f));
  return root->gameObject();
}


}  // namespace

std::string PatchProgress::FormatBytes(double bytes) {
  char buf[32];
  // The limits are tested before rounding: 348160 gives "340 KB", 1258291 gives "1.2 MB", and
  // 1048575, one byte short of a megabyte, gives "1024 KB".
  if (bytes < 1024) std::snprintf(buf, sizeof buf, "%.0f B", bytes);
  else if (bytes < 1024 * 1024) std::snprintf(buf, sizeof buf, "%.0f KB", bytes / 1024);
  else std::snprintf(buf, sizeof buf, "%.1f MB", bytes / (1024 * 1024));
  return buf;
}

PatchProgress* PatchProgress::Show(engine::Transform* parent) {
  PatchProgress* p = ins_;
  // A card that is destroyed, or about to be, is replaced. A living one stays where it was made,
  // so parent matters only when a new card is built.
  if (!p || !p->IsAlive() || p->IsDestroying()) {
    engine::GameObject* made = UResources::Instantiate("UI/PatchProgress", parent);
    p = made ? made->GetComponent<PatchProgress>() : nullptr;
    if (!p) return nullptr;
    ins_ = p;
  }
  p->gameObject()->SetActive(true);
  // Last among its siblings, it is drawn over those added since the previous call.
  p->transform()->SetAsLastSibling();
  return p;
}

void PatchProgress::Hide() {
  if (ins_ && ins_->IsAlive()) ins_->gameObject()->SetActive(false);
}

void PatchProgress::SetProgress(int32_t currentPatch, int32_t totalPatch, double bytesDone, double bytesTotal) {
  // Set again on each call because SetInstalling changes the title, and the card may be reused for
  // another download.
  if (title) title->SetText(LocalizedUtil::t("Patch_Downloading"));
  // Bytes decide when their total is known; otherwise the file count does, so file 2 of 5 shows
  // 0.4. With neither total the bar stays empty, and the clamp below holds a share above 1 at a
  // full bar.
  double share = bytesTotal > 0 ? bytesDone / bytesTotal
                                : (totalPatch > 0 ? static_cast<double>(currentPatch) / totalPatch : 0);
  if (bar) bar->SetFillAmount(static_cast<float>(std::clamp(share, 0.0, 1.0)));
  if (detail)
    detail->SetText(LocalizedUtil::t("Patch_Progress", std::to_string(currentPatch), std::to_string(totalPatch),
                                     FormatBytes(bytesDone), FormatBytes(bytesTotal)));
}

void PatchProgress::SetInstalling() {
  if (title) title->SetText(LocalizedUtil::t("Patch_Installing"));
  if (bar) bar->SetFillAmount(1);
  if (detail) detail->SetText("");
}

// What this file adds to the engine: see game/client/registration.h.
void RegisterPatchProgress(engine::Registry& r) {
  r.Template("UI/PatchProgress", BuildPatchProgress);
}

}  // namespace game
