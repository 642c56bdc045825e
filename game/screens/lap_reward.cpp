#include "game/screens/lap_reward.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/coin_format.h"
#include "game/widgets/dialog_skin.h"

namespace game {
namespace {

// The label and the coins, kept hidden between laps.
engine::Ref<LapReward> g_label;
std::vector<engine::Ref<FlyingCoin>> g_coins;

// A world point on the screen, in the canvas units the UI's world positions use.
bool CanvasPointOf(engine::Vec3 world, engine::Canvas* canvas, engine::Vec2& out) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !canvas) return false;
  engine::Vec3 s = cam->WorldToScreenPoint(world);
  out = canvas->PixelToCanvas({s.x, static_cast<float>(engine::Screen::height()) - s.y});
  return true;
}

engine::Vec2 Centre(engine::RectTransform* rt) { return rt->WorldRect().center(); }

float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }

}  // namespace

void LapReward::Show(engine::Vec3 finish, const platform::Decimal& amount, engine::RectTransform* counter,
                     engine::RectTransform* layer) {
  if (!counter || !layer) return;
  engine::Canvas* canvas = layer->GetComponentInParent<engine::Canvas>();
  engine::Vec2 start;
  if (!CanvasPointOf(finish, canvas, start)) return;
  // The label: the one showing takes this lap's pay too and rises again; otherwise the kept one (or
  // a new one) starts over.
  LapReward* label = g_label.get();
  if (label && label->transform()->parent() != layer) label = nullptr;
  if (!label || !label->showing_) {
    if (!label) {
      engine::GameObject* g = engine::CreateUIObject("LapReward", layer);
      label = g->AddComponent<LapReward>();
      label->text_ = skin::OneLine(skin::Headline("Amount", g->transform(), "", {420, 80}, {0, 0}, 60));
      label->text_->color = engine::Color::FromRGB(0xffe082);
      g_label = engine::Ref(label);
    }
    // Over whatever the layer got since, as a new one would be.
    label->transform()->SetAsLastSibling();
    label->showing_ = true;
    label->text_->SetEnabled(true);
    label->amount_ = platform::Decimal::Zero;
    label->text_->color.a = 1;
    // Under the finish line, over the runway, so that its rise stays clear of the top bar.
    label->start_ = start + engine::Vec2{0, -150};
    label->transform()->SetPosition({label->start_.x, label->start_.y, 0});
  }
  label->amount_ = label->amount_ + amount;
  label->age_ = 0;
  std::string words = "+";
  words += CoinFormat::FormatCoin(label->amount_);
  label->text_->SetText(words);
  // Whole on the screen however wide the amount grows.
  if (canvas) {
    float half = std::min(label->text_->preferredWidth(), 420.f) / 2 + 16, edge = canvas->size().x / 2;
    label->start_.x = std::clamp(start.x, -edge + half, edge - half);
  }

  engine::Vec2 to = Centre(counter);
  std::erase_if(g_coins, [](const engine::Ref<FlyingCoin>& c) { return !c; });
  for (int i = 0; i < kCoinsPerLap && CoinsInFlight() < kMaxCoinsInFlight; ++i) {
    FlyingCoin* coin = nullptr;
    for (const engine::Ref<FlyingCoin>& c : g_coins)
      if (!c->flying() && c->transform()->parent() == layer) {
        coin = c.get();
        break;
      }
    if (!coin) {
      engine::GameObject* c = engine::CreateUIObject("FlyingCoin", layer);
      auto* rt = static_cast<engine::RectTransform*>(c->transform());
      rt->SetSizeDelta({64, 64});
      auto* img = c->AddComponent<engine::Image>();
      img->sprite = skin::UISprite("Coin");
      img->preserveAspect = true;
      img->raycastTarget = false;
      coin = c->AddComponent<FlyingCoin>();
      g_coins.push_back(engine::Ref(coin));
    }
    // Spread a little around the finish line, each a moment after the one before.
    float a = static_cast<float>(i) * 1.7f;
    coin->from = start + engine::Vec2{std::cos(a) * 50, std::sin(a) * 30 + 20};
    coin->to = to;
    coin->delay = 0.08f * static_cast<float>(i);
    coin->counter = engine::Ref(counter);
    coin->Launch();
  }
}

engine::Text* LapReward::Label() {
  return g_label && g_label->showing_ ? g_label->text_ : nullptr;
}

int LapReward::CoinsInFlight() {
  int n = 0;
  for (const engine::Ref<FlyingCoin>& c : g_coins) n += c && c->flying();
  return n;
}

int LapReward::CoinsMade(const engine::RectTransform* layer) {
  int n = 0;
  for (const engine::Ref<FlyingCoin>& c : g_coins) n += c && c->transform()->parent() == layer;
  return n;
}

void LapReward::Update() {
  if (!showing_) return;
  age_ += engine::Time::deltaTime();
  float t = std::min(1.f, age_ / kLife);
  float rise = kRise * (1 - (1 - t) * (1 - t));
  transform()->SetPosition({start_.x, start_.y + rise, 0});
  if (text_) text_->color.a = t < 0.6f ? 1.f : std::max(0.f, 1 - (t - 0.6f) / 0.4f);
  if (age_ >= kLife) {
    // Switched off rather than deactivated or destroyed: the next lap shows it again.
    showing_ = false;
    if (text_) text_->SetEnabled(false);
  }
}

void LapReward::OnDestroy() {
  if (g_label.get() == this) g_label = {};
}

void FlyingCoin::Launch() {
  age_ = 0;
  flying_ = true;
  transform()->SetAsLastSibling();
  transform()->SetPosition({from.x, from.y, 0});
  transform()->SetLocalScale({0.6f, 0.6f, 1});
  if (auto* img = GetComponent<engine::Image>()) img->SetEnabled(true);
}

void FlyingCoin::Update() {
  if (!flying_) return;
  age_ += engine::Time::deltaTime();
  float t = std::clamp((age_ - delay) / LapReward::kFlight, 0.f, 1.f);
  float k = EaseInOut(t);
  // Up and over on the way: an arc above the straight line.
  engine::Vec2 p = from + (to - from) * k + engine::Vec2{0, 50 * std::sin(3.14159265f * k)};
  transform()->SetPosition({p.x, p.y, 0});
  float s = t <= 0 ? 0.6f : 1.f - 0.35f * k;
  transform()->SetLocalScale({s, s, 1});
  if (t < 1) return;
  if (engine::RectTransform* icon = counter.get()) {
    auto* pop = icon->GetComponent<CounterPop>();
    if (!pop) pop = icon->gameObject()->AddComponent<CounterPop>();
    pop->Pop();
  }
  flying_ = false;
  if (auto* img = GetComponent<engine::Image>()) img->SetEnabled(false);
}

void CounterPop::Pop() {
  engine::Tweens::Kill(transform());
  age_ = 0;
  transform()->SetLocalScale({kPeak, kPeak, 1});
}

void CounterPop::Update() {
  if (age_ >= kTime) return;
  age_ = std::min(kTime, age_ + engine::Time::deltaTime());
  const float t = age_ / kTime, s = kPeak + (1 - kPeak) * t * (2 - t);  // easing out
  transform()->SetLocalScale({s, s, 1});
}

}  // namespace game
