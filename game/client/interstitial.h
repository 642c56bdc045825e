// The interstitial as the field asks for it after a merge or an opened box: the request goes to the ads
// module unless the server's cap table skips it (GameData::SetChannelAdCount), and the looping sound is
// paused while it plays.
//
//   Interstitial::Show("merge");
#pragma once

#include <functional>
#include <string>

namespace game::Interstitial {

// Requests an interstitial under `placement`, unless the server's cap skips this request (nothing
// without a client host).
void Show(const std::string& placement, std::function<void()> start = nullptr, std::function<void()> finish = nullptr);

}  // namespace game::Interstitial
