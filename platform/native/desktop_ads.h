// The desktop plug-in's ads: our own sponsor cards drawn over the game's window instead of an ad
// network. A rewarded video is a full-screen card with a countdown (15 s) whose close control
// appears after 5 s; closing it early finishes with "Status" false, watching it to the end with
// "Status" true. An interstitial is a full-screen card for 3 s, closable at once. The banner is a
// strip at the bottom of the safe area; native and float ads are placeholder cards at the rectangle
// the game hands over ("left|top|width|height" as fractions of the screen, top measured from the top).
//
// The "Ads" object of native.json scripts what happens, so tests and headless runs reach every branch:
//   {"VideoReady": true, "VideoOutcome": "completed" | "closed" | "failed", "VideoSeconds": 15,
//    "CloseAfterSeconds": 5, "InterSeconds": 3, "InterReady": true, "InterIntervalSeconds": 60}
// "completed" (the default) plays to the end unless the player closes it; "closed" closes itself as
// soon as the close control appears; "failed" shows nothing and finishes at once with an "Error".
// "InterReady" false: no interstitial is ever available (each request finishes at once); a request
// within "InterIntervalSeconds" of the last interstitial's end finishes at once as well.
// Like an ad network, it leaves a new player alone at first: no interstitial before the game said
// its tutorial is done ("FirstInterAfterTutorial", true) and none in the first
// "FirstInterAfterSeconds" (180) of play time, counted while the game is in front and kept across
// starts by the plug-in. Scripts that want interstitials at once set both to false and 0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/json/json_tree.h"
#include "platform/native/overlay_list.h"

namespace platform {

class DesktopAds {
 public:
  struct Settings {
    bool videoReady = true;
    std::string videoOutcome = "completed";
    double videoSeconds = 15;
    double closeAfterSeconds = 5;
    double interSeconds = 3;
    bool interReady = true;
    // Pacing, as ad networks do: no interstitial within this many seconds after the last one ended.
    double interIntervalSeconds = 60;
    // A new player's grace: no interstitial before the tutorial is done and this much play time.
    bool firstInterAfterTutorial = true;
    double firstInterAfterSeconds = 180;
    // From the "Ads" object of native.json; bad or missing members keep their defaults.
    static Settings From(const Json& ads);
  };
  // An answer for a callback id (JSON text of an object).
  using Answer = std::function<void(int32_t id, const std::string& content)>;
  using Log = std::function<void(const std::string& line)>;

  DesktopAds(Settings settings, Answer answer, Log log);

  // The words on the cards, in the player's language as an ad network shows them in the device's
  // (brand names stay as they are).
  struct Words {
    std::string videoLine, interLine;      // the sponsors' lines
    std::string videoAction, interAction;  // the card's button
    std::string rewardIn;                  // the countdown; "%d" stands for the seconds
    std::string rewardEarned, sponsored, open, flyAway, ad;
  };
  // For a language code ("en", "fr", "vi", "zh", "zht" or "zh-Hant"); English for any other.
  static const Words& WordsFor(const std::string& language);
  // Where the cards read the language from, at each paint (unset: English).
  void SetLanguage(std::function<std::string()> language) { language_ = std::move(language); }

  void Init();
  bool IsVideoReady(const std::string& placement) const;
  void ShowVideo(const std::string& placement, int32_t startId, int32_t finishId, double now);
  void ShowInter(const std::string& placement, int32_t startId, int32_t finishId, double now);
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowNative(const std::string& placement, const std::string& rect);
  void HideNative();
  void ShowFloat(const std::string& placement, const std::string& rect);
  void HideFloat();

  // Once a frame: countdowns, scripted outcomes; play time counts while `inFront` (at most a
  // second a frame, so a stalled or suspended game does not count).
  void Tick(double now, bool inFront = true);
  // The game's word that its tutorial is done, and the play time seen so far (kept by the plug-in).
  void SetTutorialDone() { tutorialDone_ = true; }
  void SetPlaySeconds(double seconds) { playSeconds_ = seconds; }
  double playSeconds() const { return playSeconds_; }
  // True once a new player's grace is over.
  bool InterAllowedForPlayer() const;
  void Paint(OverlayList& out, const OverlayView& view) const;
  // True when the ads took the pointer event (a full-screen card takes every event).
  bool Pointer(OverlayPointer kind, float x, float y, const OverlayView& view);
  // A full-screen card is showing: the game under it gets no input.
  bool Modal() const { return full_.has_value(); }

  bool BannerShowing() const { return !banner_.empty(); }
  const Settings& settings() const { return settings_; }

 private:
  struct FullScreen {
    bool video = true;
    std::string placement;
    int32_t finishId = -1;
    double start = 0;
  };
  struct Placed {
    std::string placement;
    float l = 0, t = 0, w = 0, h = 0;  // fractions of the screen
  };
  void Finish(bool watched, double now);
  bool CloseVisible(double now) const;
  // The close control's centre and radius on this view.
  void CloseButton(const OverlayView& view, float& cx, float& cy, float& r) const;
  static std::optional<Placed> ParseRect(const std::string& placement, const std::string& rect);
  void PaintFull(OverlayList& out, const OverlayView& view) const;
  void PaintBanner(OverlayList& out, const OverlayView& view) const;
  void PaintPlaced(OverlayList& out, const OverlayView& view, const Placed& p, bool floating) const;
  float BannerHeight(const OverlayView& view) const;
  // The banner's rectangle in pixels: the whole safe width at the bottom of a portrait screen; on a
  // landscape (TV) screen a strip of a phone's width, centred, above the TV's overscan margin.
  void BannerRect(const OverlayView& view, float& x, float& y, float& w, float& h) const;

  const Words& words() const { return WordsFor(language_ ? language_() : std::string()); }
  Settings settings_;
  Answer answer_;
  Log log_;
  std::function<std::string()> language_;
  std::optional<FullScreen> full_;
  double lastNow_ = 0;
  double interEnded_ = -1e18;
  double playSeconds_ = 0;
  double lastTick_ = -1;
  bool tutorialDone_ = false;
  bool pressedClose_ = false;
  std::string banner_;
  std::optional<Placed> native_, float_;
};

}  // namespace platform
