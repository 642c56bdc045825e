// Lap seconds, earnings and prices per catalogue index, and the interstitial request.
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "game/client/client.h"
#include "game/economy/game_data.h"
#include "game/foundation/utils.h"
#include "game/ui/sound.h"

namespace game {
namespace {

std::string BuyNumKey(int32_t index) { return "plane_buy_num_" + std::to_string(index); }
std::string PriceKey(int32_t index) { return "plane_price_" + std::to_string(index); }
constexpr const char* kCurrentPlaneIndex = "curr_plane_index";

}  // namespace

int32_t Utils::GetCurrentPlaneIndex() {
  int32_t index = GetInt(kCurrentPlaneIndex, 0);
  int32_t count = GameData::Ins ? GameData::Ins->PlaneCount() : 0;
  if (index >= 0 && (count == 0 || index < count)) return index;
  engine::Log::Error("stored value of \"" + std::string(kCurrentPlaneIndex) + "\" is out of range: " +
                     std::to_string(index) + "; offering index 0");
  Store(kCurrentPlaneIndex, 0);  // reported once; the next offer writes a valid index
  return 0;
}

void Utils::SetCurrentPlaneIndex(int32_t index) { SetInt(kCurrentPlaneIndex, index); }

float Utils::GetSpeed(int32_t index) { return 6.0f - 0.125f * static_cast<float>(index); }

platform::Decimal Utils::GetEarning(int32_t index) {
  return GameData::Ins ? GameData::Ins->GetEarnings(index) : platform::Decimal::Zero;
}

platform::Decimal Utils::GetPrice(int32_t index) {
  platform::Decimal base = GameData::Ins ? GameData::Ins->GetPrice(index) : platform::Decimal::Zero;
  if (GetInt(BuyNumKey(index), 0) <= 0) return base;
  std::string key = PriceKey(index);
  platform::Decimal price = GetDecimal(key, base);
  if (price > platform::Decimal::Zero || base <= platform::Decimal::Zero) return price;
  // A price of zero would stay zero at every raise: the plane would be free for good.
  engine::Log::Error("stored value of \"" + key + "\" is not above zero: " + price.ToString() +
                     "; using the catalogue price " + base.ToString());
  Store(key, base);
  return base;
}

void Utils::SetPrice(int32_t index) {
  int32_t flag = GetInt(BuyNumKey(index), 0);
  platform::Decimal p = GetPrice(index);
  platform::Decimal rate(GetBuyRate(index));  // 7 significant digits: exactly 1.07 or 1.17
  platform::Decimal raised;
  try {
    raised = platform::Decimal::Truncate(p * rate);
  } catch (const std::overflow_error&) {
    raised = platform::Decimal::MaxValue;  // a price past the largest amount stays at the largest
  }
  SetDecimal(PriceKey(index), raised);
  if (flag == 0) SetInt(BuyNumKey(index), 1);
}

float Utils::GetBuyRate(int32_t index) { return index < 3 ? 1.07f : 1.17f; }

int32_t Utils::GetPriceRuby(int32_t index) {
  if (index <= 5) return 10;
  float price = 10.0f * std::pow(1.2f, static_cast<float>(index - 5));
  return static_cast<int32_t>(price);
}

void Utils::ShowInter(const std::string& placement, std::function<void()> start, std::function<void()> finish) {
  if (GameData::IsChannelAd && !GameData::SetChannelAdCount(placement)) return;
  if (!Client::Ins()) return;
  Client::Ins()->Ads->ShowInter(
      placement,
      [start = std::move(start)](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADStart();
        if (start) start();
      },
      [finish = std::move(finish)](JObjectPtr) {
        if (Sound::instance) Sound::instance->ADFinish();
        if (finish) finish();
      });
}

}  // namespace game
