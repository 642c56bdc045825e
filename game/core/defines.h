// Shared constants of the client layer.
#pragma once

namespace game {

struct Defines {
  // The application id at the game service and the update check (a build setting:
  // -DAERO_ORVANE_CENTER_APPID=<32 upper-case hex digits>).
  static const char* const ORVANE_CENTER_APPID;
  static constexpr const char* ORVANE_SHARE_URL = "";
  static constexpr const char* SettingUDID = "UDID";
  static constexpr const char* LogoutEvent = "User.Logout";
  static constexpr const char* ShareAssetsImage = "AssetImage";
  static constexpr const char* ShareMacketUrl = "MarketURL";
  static constexpr const char* PushRepeat = "PushRepeat";
  static constexpr const char* FreeUpgradeAdTime = "FreeUpgradeAdTime";
  // Game-state keys (their readers live with the game state store).
  static constexpr const char* NumOfPlaces = "num_of_places";
  static constexpr const char* PlanePriceRuby = "plane_price_ruby_";
  static constexpr const char* CurrPlaneIndex = "curr_plane_index";
  static constexpr const char* UnlockedPlane = "unlocked_plane";
  static constexpr const char* PlayerLevel = "player_level";
  static constexpr const char* PassLevelPoint = "pass_level_point";
  static constexpr const char* EPoint = "e_point";
  static constexpr const char* UnlockedAirline = "unlocked_airline";
  static constexpr const char* BuyedPlane = "buyed_plane";
  static constexpr const char* MergedPlane = "merged_plane";
  static constexpr const char* PlaneBuyNum = "plane_buy_num_";
  static constexpr const char* PlanePrice = "plane_price_";
  static constexpr const char* SpeedX2 = "speed_x2";
};

}  // namespace game
