// The two text tables and the key vocabulary of the game's texts (each constant's value is its name).
#pragma once

#include <array>
#include <string_view>

namespace game {

// Gives code compile-time names for the text keys, so a mistyped constant fails to compile instead
// of reaching a lookup. The two table names come first and are what the load functions pass to the
// dictionary; they are not text keys and stay out of AllKeys. The other constants form the key
// list, and AllKeys repeats them in declaration order so that the whole vocabulary can be walked
// in a loop. A new key needs a constant, an entry in AllKeys and a larger array size: too many
// entries do not compile, while too few leave empty views at the end.
class LString {
 public:
  // Each view covers a string literal, which lives for the whole run, so copies of the view stay
  // valid.
  static constexpr std::string_view UIPrefabText = "UIPrefabText";
  static constexpr std::string_view ClientScriptText = "ClientScriptText";

  // The loaders take no language argument; start-up calls them after Localization::Init has set
  // the language.
  static void Load_UIPrefabText();
  static void Load_ClientScriptText();

  // First key, at index 0 of AllKeys. A key's index there is its position in this list: Level,
  // twenty keys further down, has index 20.
  static constexpr std::string_view Watch_Ad_Complete = "Watch_Ad_Complete";
  static constexpr std::string_view Watch_Ad_Not_Complete = "Watch_Ad_Not_Complete";
  static constexpr std::string_view WatchAd_NoVideo = "WatchAd_NoVideo";
  static constexpr std::string_view Language_RestartGame = "Language_RestartGame";
  static constexpr std::string_view Purchase_Fail = "Purchase_Fail";
  // A different key from SuccessfulPurchase below; each has its own entry in AllKeys.
  static constexpr std::string_view Purchase_Success = "Purchase_Success";
  static constexpr std::string_view DailyReward_DoubleBonus = "DailyReward_DoubleBonus";
  // One key per suffix, _Boat, _Dragon and _Car, plus the bare NoParkingPlace, which is a complete
  // key itself and not a prefix to be extended.
  static constexpr std::string_view NoParkingPlace_Boat = "NoParkingPlace_Boat";
  static constexpr std::string_view NoParkingPlace_Dragon = "NoParkingPlace_Dragon";
  static constexpr std::string_view NoParkingPlace_Car = "NoParkingPlace_Car";
  static constexpr std::string_view NoParkingPlace = "NoParkingPlace";
  static constexpr std::string_view SuccessfulPurchase = "SuccessfulPurchase";
  static constexpr std::string_view NoEnoughCoin = "NoEnoughCoin";
  static constexpr std::string_view NoEnoughDiamonds = "NoEnoughDiamonds";
  static constexpr std::string_view GotDiamondsByFree = "GotDiamondsByFree";
  // Separate from OfflineEarning_EarningX2 and OfflineEarning_EarningX3 further down, so a change
  // to one pair leaves the other alone.
  static constexpr std::string_view TwoOfflineBonus = "TwoOfflineBonus";
  static constexpr std::string_view ThreeOfflineBonus = "ThreeOfflineBonus";
  // GotSpeedX2, SpeedX2 and Common_SpeedX2 are three distinct keys; none is an alias of another.
  static constexpr std::string_view GotSpeedX2 = "GotSpeedX2";
  static constexpr std::string_view SpeedX2 = "SpeedX2";
  static constexpr std::string_view SeniorBox = "SeniorBox";
  // Class scope keeps plain words such as Level, FiringRate and Harm from clashing with other
  // names in the namespace: callers write LString::Level.
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view FiringRate = "FiringRate";
  static constexpr std::string_view Harm = "Harm";
  static constexpr std::string_view SwitchLangSucc = "SwitchLangSucc";
  // The spelling is part of the key. FreeUpgreadeTitle and FreeUpgrade_Title are different
  // strings, so changing a letter here makes a key that no longer equals one stored under the old
  // spelling.
  static constexpr std::string_view FreeUpgreadeTitle = "FreeUpgreadeTitle";
  static constexpr std::string_view NoFreeUpgreadeTitle = "NoFreeUpgreadeTitle";
  static constexpr std::string_view Notification_Send = "Notification_Send";
  // This key comes bare and with the suffixes _Car, _Boat and _Dragon, while Notification_Send has
  // the bare form alone.
  static constexpr std::string_view Notification_Repeat = "Notification_Repeat";
  static constexpr std::string_view Notification_Repeat_Car = "Notification_Repeat_Car";
  static constexpr std::string_view Notification_Repeat_Boat = "Notification_Repeat_Boat";
  static constexpr std::string_view Notification_Repeat_Dragon = "Notification_Repeat_Dragon";
  static constexpr std::string_view Common_Free = "Common_Free";
  static constexpr std::string_view Common_Play = "Common_Play";
  static constexpr std::string_view FreeUpgrade_Title = "FreeUpgrade_Title";
  static constexpr std::string_view GiftBoxDialog_Title = "GiftBoxDialog_Title";
  // The _Dragon form of this group stands near the end of the list, so a change to the whole group
  // has to cover both places.
  static constexpr std::string_view GiftBoxDialog_Tip_Boat = "GiftBoxDialog_Tip_Boat";
  static constexpr std::string_view GiftBoxDialog_Tip_Car = "GiftBoxDialog_Tip_Car";
  static constexpr std::string_view GiftBoxDialog_Tip = "GiftBoxDialog_Tip";
  static constexpr std::string_view Common_SpeedX2 = "Common_SpeedX2";
  static constexpr std::string_view BuyGuide_Tip = "BuyGuide_Tip";
  static constexpr std::string_view MergeGuide_Tip = "MergeGuide_Tip";
  static constexpr std::string_view Common_Claim = "Common_Claim";
  static constexpr std::string_view Common_Receive = "Common_Receive";
  static constexpr std::string_view OfflineEarning_Tip = "OfflineEarning_Tip";
  // X3 stands before X2 here, and AllKeys keeps that order at indexes 44 and 45.
  static constexpr std::string_view OfflineEarning_EarningX3 = "OfflineEarning_EarningX3";
  static constexpr std::string_view OfflineEarning_EarningX2 = "OfflineEarning_EarningX2";
  static constexpr std::string_view SettingDialog_Sound = "SettingDialog_Sound";
  static constexpr std::string_view SettingDialog_Music = "SettingDialog_Music";
  static constexpr std::string_view SettingDialog_Title = "SettingDialog_Title";
  // The matching ShopDialog_Cars and ShopDialog_Dragons are declared near the end of the list,
  // apart from these two.
  static constexpr std::string_view ShopDialog_Boats = "ShopDialog_Boats";
  static constexpr std::string_view ShopDialog_Planes = "ShopDialog_Planes";
  static constexpr std::string_view ShopDialog_Others = "ShopDialog_Others";
  static constexpr std::string_view ShopDialog_Speed = "ShopDialog_Speed";
  static constexpr std::string_view ShopDialog_Earning = "ShopDialog_Earning";
  static constexpr std::string_view SpeedX2Dialog_Owned = "SpeedX2Dialog_Owned";
  static constexpr std::string_view SpeedX2Dialog_TimeTip = "SpeedX2Dialog_TimeTip";
  static constexpr std::string_view SpeedX2Dialog_AddTip = "SpeedX2Dialog_AddTip";
  static constexpr std::string_view SpeedX2Dialog_Tip = "SpeedX2Dialog_Tip";
  static constexpr std::string_view ShopDialog_Locked = "ShopDialog_Locked";
  static constexpr std::string_view ShopDialog_OnlineEarnings = "ShopDialog_OnlineEarnings";
  static constexpr std::string_view MainBaseDialog_Shop = "MainBaseDialog_Shop";
  static constexpr std::string_view MainBaseDialog_Speed = "MainBaseDialog_Speed";
  static constexpr std::string_view CareerDialog_Setting = "CareerDialog_Setting";
  // The group has a bare form and the suffixes _Boat, _Car and _Dragon, the last two declared
  // further down.
  static constexpr std::string_view MergePlane_Tip_Boat = "MergePlane_Tip_Boat";
  static constexpr std::string_view MergePlane_Tip = "MergePlane_Tip";
  static constexpr std::string_view Common_Close = "Common_Close";
  static constexpr std::string_view CareerDialog_EarningPerSecond = "CareerDialog_EarningPerSecond";
  static constexpr std::string_view CareerDialog_TotalCoin = "CareerDialog_TotalCoin";
  // Unlike MergePlane_Tip, this group has no bare form: the plane key carries its own suffix,
  // _CurrentUnlockedPlane.
  static constexpr std::string_view CareerDialog_CurrentUnlockedBoat = "CareerDialog_CurrentUnlockedBoat";
  static constexpr std::string_view CareerDialog_CurrentUnlockedPlane = "CareerDialog_CurrentUnlockedPlane";
  static constexpr std::string_view CareerDialog_Stats = "CareerDialog_Stats";
  static constexpr std::string_view CareerDialog_CurrentUnlockedCar = "CareerDialog_CurrentUnlockedCar";
  static constexpr std::string_view MergePlane_Tip_Car = "MergePlane_Tip_Car";
  static constexpr std::string_view ShopDialog_Cars = "ShopDialog_Cars";
  static constexpr std::string_view MergePlane_Tip_Dragon = "MergePlane_Tip_Dragon";
  static constexpr std::string_view ShopDialog_Dragons = "ShopDialog_Dragons";
  static constexpr std::string_view GiftBoxDialog_Tip_Dragon = "GiftBoxDialog_Tip_Dragon";
  // Last key, at index 77, which gives AllKeys its size of 78. A key added after this one takes
  // index 78 and needs the size raised to 79.
  static constexpr std::string_view CareerDialog_CurrentUnlockedDragon = "CareerDialog_CurrentUnlockedDragon";

  // Every key constant above, in order.
  static constexpr std::array<std::string_view, 78> AllKeys{
      Watch_Ad_Complete,
      Watch_Ad_Not_Complete,
      WatchAd_NoVideo,
      Language_RestartGame,
      Purchase_Fail,
      Purchase_Success,
      DailyReward_DoubleBonus,
      NoParkingPlace_Boat,
      NoParkingPlace_Dragon,
      NoParkingPlace_Car,
      NoParkingPlace,
      SuccessfulPurchase,
      NoEnoughCoin,
      NoEnoughDiamonds,
      GotDiamondsByFree,
      TwoOfflineBonus,
      ThreeOfflineBonus,
      GotSpeedX2,
      SpeedX2,
      SeniorBox,
      Level,
      FiringRate,
      Harm,
      SwitchLangSucc,
      FreeUpgreadeTitle,
      NoFreeUpgreadeTitle,
      Notification_Send,
      Notification_Repeat,
      Notification_Repeat_Car,
      Notification_Repeat_Boat,
      Notification_Repeat_Dragon,
      Common_Free,
      Common_Play,
      FreeUpgrade_Title,
      GiftBoxDialog_Title,
      GiftBoxDialog_Tip_Boat,
      GiftBoxDialog_Tip_Car,
      GiftBoxDialog_Tip,
      Common_SpeedX2,
      BuyGuide_Tip,
      MergeGuide_Tip,
      Common_Claim,
      Common_Receive,
      OfflineEarning_Tip,
      OfflineEarning_EarningX3,
      OfflineEarning_EarningX2,
      SettingDialog_Sound,
      SettingDialog_Music,
      SettingDialog_Title,
      ShopDialog_Boats,
      ShopDialog_Planes,
      ShopDialog_Others,
      ShopDialog_Speed,
      ShopDialog_Earning,
      SpeedX2Dialog_Owned,
      SpeedX2Dialog_TimeTip,
      SpeedX2Dialog_AddTip,
      SpeedX2Dialog_Tip,
      ShopDialog_Locked,
      ShopDialog_OnlineEarnings,
      MainBaseDialog_Shop,
      MainBaseDialog_Speed,
      CareerDialog_Setting,
      MergePlane_Tip_Boat,
      MergePlane_Tip,
      Common_Close,
      CareerDialog_EarningPerSecond,
      CareerDialog_TotalCoin,
      CareerDialog_CurrentUnlockedBoat,
      CareerDialog_CurrentUnlockedPlane,
      CareerDialog_Stats,
      CareerDialog_CurrentUnlockedCar,
      MergePlane_Tip_Car,
      ShopDialog_Cars,
      MergePlane_Tip_Dragon,
      ShopDialog_Dragons,
      GiftBoxDialog_Tip_Dragon,
      CareerDialog_CurrentUnlockedDragon,
  };
};

}  // namespace game
