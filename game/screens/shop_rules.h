// The plane shop's rules, apart from its widgets: which cells sell for rubies, what each airline row
// shows, and where the plane list opens.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// A plane of level 6 or more that is among the three levels just below the best plane on the field,
// or above it, sells for rubies: index >= 5 and index > nowPlaneMaxLevel - 4.
inline bool ShopPlaneUsesRuby(int32_t index, int32_t nowPlaneMaxLevel) {
  return index >= 5 && index > nowPlaneMaxLevel - 4;
}

// An airline row's state: owned, buyable now, or locked behind the next level.
enum class AirlineRowState : int32_t { Owned = 0, Buyable = 1, Locked = 2 };

// Row a (airline level a + 2) with the unlocked airline level `airlineLevel` (1 at start).
inline AirlineRowState AirlineRowStateFor(int32_t row, int32_t airlineLevel) {
  if (row < airlineLevel - 1) return AirlineRowState::Owned;
  if (row == airlineLevel - 1) return AirlineRowState::Buyable;
  return AirlineRowState::Locked;
}

// The row the plane list scrolls to when the shop opens, or -1 to stay at the top.
inline int32_t ShopOpeningRow(int32_t unlockedPlaneLevel) {
  return unlockedPlaneLevel > 5 ? unlockedPlaneLevel - 4 : -1;
}

// The price text of a cell: rubies as a whole number, coins through the coin format.
std::string ShopPriceText(int32_t index, bool useRuby);

}  // namespace game
