/*
 * Plays scripted ads and draws them as overlay shapes. A full-screen request either fails at once
 * through its finish id or fills full_, the one slot that videos and interstitials share. Tick and
 * Pointer then compare the clock with that slot's start, and both end the card through Finish,
 * which empties the slot and sends the finish answer. Banner, native and float ads have state of
 * their own and send no answers. Painting changes nothing here: it works out each animation from
 * the view's time, so view.now must come from the same clock as the times given to the Show calls
 * and Tick.
 */
#include "platform/native/desktop_ads.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/screen_shape.h"

namespace platform {
namespace {

constexpr uint32_t kScrim = 0x0E1030C8;
constexpr uint32_t kNavy = 0x2B2D55FF;
constexpr uint32_t kNavyDeep = 0x1B1D40FF;
constexpr uint32_t kBorder = 0xDDE2FFFF;
constexpr uint32_t kSkyTop = 0x4FB8F0FF;
constexpr uint32_t kSkyBottom = 0xC6F1FFFF;
constexpr uint32_t kSun = 0xFFE27AFF;
constexpr uint32_t kCloud = 0xFFFFFFEE;
constexpr uint32_t kHill = 0x7BD36AFF;
constexpr uint32_t kHillFar = 0x9BE38AFF;
constexpr uint32_t kGreenTop = 0x8BE872FF;
constexpr uint32_t kGreenBottom = 0x3FAE3AFF;
constexpr uint32_t kGreenEdge = 0x2E7D32FF;
constexpr uint32_t kGold = 0xFFD34DFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSoft = 0xCFD3FFFF;
constexpr uint32_t kOutline = 0x1B1D40FF;

// Makes a JSON string literal: quotes and backslashes get a backslash in front, control characters
// are dropped rather than escaped. For example a"b becomes "a\"b", outer quotes included.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    // Without the cast, bytes of UTF-8 text above 0x7F would be negative where char is signed, and
    // would be dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

// Pixels per layout unit, for a layout drawn on 1080 by 1920. The smaller ratio wins so that it
// fits both ways: a 1920 by 1080 window gives min(1.78, 0.5625) = 0.5625.
float Scale(const OverlayView& v) { return std::min(v.width / 1080.f, v.height / 1920.f); }

void Clip(OverlayShape& s, float x, float y, float w, float h) {
  s.clipX = x, s.clipY = y, s.clipW = w, s.clipH = h;
}

// A cloud: three overlapping puffs on a flat base.
void Cloud(OverlayList& out, float cx, float cy, float r, const float clip[4]) {
  OverlayShape parts[] = {Circle(cx - r * 0.9f, cy + r * 0.15f, r * 0.62f, kCloud), Circle(cx, cy - r * 0.2f, r * 0.85f, kCloud),
                          Circle(cx + r * 0.95f, cy + r * 0.1f, r * 0.58f, kCloud),
                          RoundRect(cx - r * 1.5f, cy + r * 0.05f, r * 3.0f, r * 0.7f, r * 0.35f, kCloud)};
  for (auto& p : parts) {
    Clip(p, clip[0], clip[1], clip[2], clip[3]);
    out.push_back(std::move(p));
  }
}

// Our sponsor's plane, nose to the right, centred on (cx, cy), `k` pixels per unit.
void Plane(OverlayList& out, float cx, float cy, float k, float tilt, const float clip[4]) {
  float cs = std::cos(tilt), sn = std::sin(tilt);
  // Takes a flat x, y list in plane units around the plane's centre, then scales, turns and moves
  // each point in place. With y growing downwards, a negative tilt lifts the nose.
  auto poly = [&](std::initializer_list<float> outline, uint32_t color) {
    // The reference points into the list, so it is used only until the next shape is appended.
    OverlayShape& s = out.AddPolygon(outline, color);
    std::vector<float>& pts = s.points;
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
      float x = pts[i] * k, y = pts[i + 1] * k;
      pts[i] = cx + x * cs - y * sn;
      pts[i + 1] = cy + x * sn + y * cs;
    }
    Clip(s, clip[0], clip[1], clip[2], clip[3]);
  };
  poly({-40, -9, 30, -11, 48, -4, 52, 2, 44, 9, -40, 9}, 0xF4F6FFFF);      // fuselage
  poly({-42, -8, -30, -8, -40, -34, -50, -34}, 0xE85D4AFF);               // tail fin
  poly({-6, 2, 14, 2, -2, 34, -22, 34}, 0xE85D4AFF);                       // near wing
  poly({-4, -4, 10, -4, -8, -22, -20, -22}, 0xC2473AFF);                   // far wing
  poly({-40, 2, 44, 2, 44, 9, -40, 9}, 0xD9DDF2FF);                        // belly shade
  // Five windows at x = -18, -8, 2, 12 and 22 units. Only their centres need turning, since a
  // circle looks the same at any tilt.
  for (int i = 0; i < 5; ++i) {
    OverlayShape w = Circle(0, 0, 3.2f * k, 0x2B2D55FF);
    float x = (-18 + i * 10.f) * k, y = -3.5f * k;
    w.x = cx + x * cs - y * sn;
    w.y = cy + x * sn + y * cs;
    Clip(w, clip[0], clip[1], clip[2], clip[3]);
    out.push_back(std::move(w));
  }
}

void CloseGlyph(OverlayList& out, float cx, float cy, float r, float alpha) {
  out.push_back(Circle(cx, cy, r + r * 0.12f, Fade(kBorder, alpha)));
  out.push_back(Circle(cx, cy, r, Fade(kNavyDeep, alpha)));
  // The cross is two quads along the diagonals: a is how far each arm reaches from the centre, t
  // shifts the corners sideways to give it thickness. For r = 46 they are about 19.3 and 4.6.
  float a = r * 0.42f, t = r * 0.1f;
  out.AddPolygon({cx - a - t, cy - a + t, cx - a + t, cy - a - t, cx + a + t, cy + a - t, cx + a - t, cy + a + t},
                 Fade(kWhite, alpha));
  out.AddPolygon({cx + a - t, cy - a - t, cx + a + t, cy - a + t, cx - a + t, cy + a + t, cx - a - t, cy + a - t},
                 Fade(kWhite, alpha));
}

// A rounded button with a darker rim.
void GreenButton(OverlayList& out, float x, float y, float w, float h, const std::string& label, float size) {
  // The rim is the button's own shape moved down by 8% of its height, so it shows only below the
  // face drawn over it.
  out.push_back(RoundRect(x, y + h * 0.08f, w, h, h * 0.45f, kGreenEdge));
  out.push_back(RoundRect(x, y, w, h, h * 0.45f, kGreenTop, kGreenBottom));
  out.push_back(RoundRect(x + h * 0.25f, y + h * 0.1f, w - h * 0.5f, h * 0.28f, h * 0.14f, 0xFFFFFF40));
  out.AddText(label, x + w / 2, y + h * 0.5f, size, kWhite, 0.5f, kGreenEdge);
}

}  // namespace

// Each member is read on its own and falls back to the default already in s, so one bad value does
// not spoil the others.
DesktopAds::Settings DesktopAds::Settings::From(const Json& ads) {
  Settings s;
  s.videoReady = ads.Get("VideoReady").AsBool(s.videoReady);
  std::string outcome = ads.Get("VideoOutcome").AsString(s.videoOutcome);
  // An outcome outside these three words is ignored, which leaves "completed" in place.
  if (outcome == "completed" || outcome == "closed" || outcome == "failed") s.videoOutcome = outcome;
  auto seconds = [&](const char* name, double def) {
    double v = ads.Get(name).AsDouble(def);
    // Negative, non-finite and over-an-hour values give the default: a "VideoSeconds" of -1 or
    // 5000 leaves 15. Zero is accepted and makes the limit pass at once.
    return std::isfinite(v) && v >= 0 && v <= 3600 ? v : def;
  };
  s.videoSeconds = seconds("VideoSeconds", s.videoSeconds);
  s.closeAfterSeconds = seconds("CloseAfterSeconds", s.closeAfterSeconds);
  s.interSeconds = seconds("InterSeconds", s.interSeconds);
  s.interReady = ads.Get("InterReady").AsBool(s.interReady);
  s.interIntervalSeconds = seconds("InterIntervalSeconds", s.interIntervalSeconds);
  s.firstInterAfterTutorial = ads.Get("FirstInterAfterTutorial").AsBool(s.firstInterAfterTutorial);
  s.firstInterAfterSeconds = seconds("FirstInterAfterSeconds", s.firstInterAfterSeconds);
  return s;
}

// The tables are function statics, so the returned reference stays valid after the call. They are
// filled by position: a new member of Words needs its text at the same place in each language.
const DesktopAds::Words& DesktopAds::WordsFor(const std::string& language) {
  static const Words en{"Sunny islands, one tap away", "Fresh beans, flown in daily", "Book now", "Order now",
                        "Reward in %d s", "Reward earned!", "Sponsored", "Open", "Fly away!", "Ad"};
  static const Words fr{"Des îles au soleil, en un clic", "Café frais, livré par avion", "Réserver", "Commander",
                        "Gain dans %d s", "Gain obtenu !", "Sponsorisé", "Ouvrir", "Envolez-vous !", "Pub"};
  static const Words vi{"Đảo nắng, chỉ một chạm", "Cà phê tươi, bay tới mỗi ngày", "Đặt ngay", "Đặt mua",
                        "Còn %d giây", "Đã nhận thưởng!", "Tài trợ", "Mở", "Bay thôi!", "QC"};
  static const Words zh{"阳光海岛，一触即达", "新鲜咖啡豆，每日空运", "立即预订", "立即订购", "%d 秒后得奖励",
                        "奖励已到手！", "赞助内容", "打开", "起飞吧！", "广告"};
  static const Words zht{"陽光海島，一觸即達", "新鮮咖啡豆，每日空運", "立即預訂", "立即訂購", "%d 秒後得獎勵",
                         "獎勵已到手！", "贊助內容", "打開", "起飛吧！", "廣告"};
  // The match is exact, so a code with a region such as "fr-CA" gets the English words.
  if (language == "fr") return fr;
  if (language == "vi") return vi;
  if (language == "zh") return zh;
  if (language == "zht" || language == "zh-Hant") return zht;
  return en;
}

namespace {

// The countdown line with its seconds, written into the text of a kept slot.
void WithSeconds(std::string& line, int seconds) {
  // Sixteen characters hold any 32-bit int, whose longest form has eleven, so the conversion
  // cannot run out of room.
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, seconds).ptr;
  // Replaces the first "%d" only and leaves a line without one as it is. The edit is made in the
  // overlay's own text, so the shared table keeps its placeholder for the next paint.
  if (size_t at = line.find("%d"); at != std::string::npos) line.replace(at, 2, digits, static_cast<size_t>(end - digits));
}

}  // namespace

// Answer and log are called later without a test, so both must hold a function; calling an empty
// std::function throws.
DesktopAds::DesktopAds(Settings settings, Answer answer, Log log)
    : settings_(std::move(settings)), answer_(std::move(answer)), log_(std::move(log)) {}

void DesktopAds::Init() { log_("[DesktopAds] ready: our own sponsor cards, video outcome " + settings_.videoOutcome); }

// An outcome of "failed" does not count here: the video is reported as ready and the request
// itself then fails, which lets a script exercise that path.
bool DesktopAds::IsVideoReady(const std::string&) const { return settings_.videoReady && !full_; }

// A refused request answers finishId alone and never startId. An accepted one answers startId now
// and finishId later, from Finish.
void DesktopAds::ShowVideo(const std::string& placement, int32_t startId, int32_t finishId, double now) {
  if (full_ || !settings_.videoReady || settings_.videoOutcome == "failed") {
    const char* why = full_ ? "another ad is showing" : "no video to show";
    log_(std::string("[DesktopAds] video ") + placement + " failed: " + why);
    answer_(finishId, "{\"Status\":false,\"Placement\":" + Quote(placement) + ",\"Error\":" + Quote(why) + "}");
    return;
  }
  // The slot is filled before the start answer goes out, so a callback that asks Modal or
  // IsVideoReady already sees the card.
  full_ = FullScreen{true, placement, finishId, now};
  lastNow_ = now;
  // Tick can end a card while its close control is still held down. Clearing the flag keeps that
  // old press from counting on the new card.
  pressedClose_ = false;
  log_("[DesktopAds] video " + placement + " starts");
  answer_(startId, "{\"Placement\":" + Quote(placement) + ",\"Type\":\"video\"}");
}

// Both conditions must hold, and either can be switched off by its setting: false for the
// tutorial, 0 for the play time.
bool DesktopAds::InterAllowedForPlayer() const {
  return (tutorialDone_ || !settings_.firstInterAfterTutorial) && playSeconds_ >= settings_.firstInterAfterSeconds;
}

void DesktopAds::ShowInter(const std::string& placement, int32_t startId, int32_t finishId, double now) {
  // interEnded_ starts far in the past, so the first request is not held back. With an interval of
  // 60 and an end at 100, a request at 159 is refused and one at 160 passes.
  bool paced = now - interEnded_ < settings_.interIntervalSeconds;
  bool early = !InterAllowedForPlayer();
  if (full_ || !settings_.interReady || paced || early) {
    // Several reasons can apply at once; the first in this order is reported. Refusing leaves
    // interEnded_ alone, so repeated requests do not lengthen the wait.
    const char* why = full_ ? "another ad is showing"
                      : paced ? "too soon after the last one"
                      : early ? "too early for a new player"
                              : "no interstitial to show";
    answer_(finishId, "{\"Status\":false,\"Placement\":" + Quote(placement) + ",\"Error\":" + Quote(why) + "}");
    return;
  }
  full_ = FullScreen{false, placement, finishId, now};
  lastNow_ = now;
  pressedClose_ = false;
  log_("[DesktopAds] interstitial " + placement + " starts");
  answer_(startId, "{\"Placement\":" + Quote(placement) + ",\"Type\":\"interstitial\"}");
}

void DesktopAds::ShowBanner(const std::string& placement) {
  banner_ = placement.empty() ? std::string("banner") : placement;
  log_("[DesktopAds] banner " + banner_ + " shown");
}

void DesktopAds::HideBanner() {
  if (!banner_.empty()) log_("[DesktopAds] banner hidden");
  banner_.clear();
}

// Accepts exactly four finite numbers parted by '|', with width and height above zero.
// "0.1|0.2|0.5|0.3" gives left 0.1, top 0.2, width 0.5 and height 0.3. Left and top are not
// limited to the screen.
std::optional<DesktopAds::Placed> DesktopAds::ParseRect(const std::string& placement, const std::string& rect) {
  float v[4];
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    size_t bar = rect.find('|', pos);
    std::string part = rect.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    char* end = nullptr;
    v[i] = std::strtof(part.c_str(), &end);
    // An empty part needs its own test: strtof then stops at the terminator and would look like a
    // clean parse with the value 0. Other trailing characters, as in "0.5x", are caught by *end.
    if (part.empty() || *end != '\0' || !std::isfinite(v[i])) return std::nullopt;
    // The separator must be missing after the fourth part and present after the first three, so
    // "0|0|1" fails at the third part and a fifth part fails at the fourth.
    if ((bar == std::string::npos) != (i == 3)) return std::nullopt;
    pos = bar + 1;
  }
  if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return Placed{placement, v[0], v[1], v[2], v[3]};
}

void DesktopAds::ShowNative(const std::string& placement, const std::string& rect) {
  // The result replaces the old card even when parsing fails, so an unreadable rectangle also
  // takes down a native ad that was showing.
  native_ = ParseRect(placement, rect);
  if (!native_) log_("[DesktopAds] native ad " + placement + ": unreadable rectangle \"" + rect + "\"");
}
void DesktopAds::HideNative() { native_.reset(); }
void DesktopAds::ShowFloat(const std::string& placement, const std::string& rect) {
  float_ = ParseRect(placement, rect);
  if (!float_) log_("[DesktopAds] float ad " + placement + ": unreadable rectangle \"" + rect + "\"");
}
void DesktopAds::HideFloat() { float_.reset(); }

// Decides both whether the control is painted and whether it can be pressed. An interstitial has
// it from its first frame, a video from closeAfterSeconds on.
bool DesktopAds::CloseVisible(double now) const {
  if (!full_) return false;
  return !full_->video || now - full_->start >= settings_.closeAfterSeconds;
}

// The one way out for a card that was shown. Calling it with an empty slot does nothing, so a card
// gets a single finish answer.
void DesktopAds::Finish(bool watched, double now) {
  if (!full_) return;
  // The copy keeps the placement and id alive past the reset. The slot must be empty before
  // answer_ runs, so that the callback can request the next ad straight away.
  FullScreen f = *full_;
  full_.reset();
  // Only an interstitial's end starts the pacing interval. It is noted before the answer, so a
  // request made inside the callback is already measured against it.
  if (!f.video) interEnded_ = now;
  char seconds[32];
  // Rounds to tenths and writes the shortest form with a point in any locale, as JSON needs: 3.24
  // becomes 3.2 and 4.96 becomes 5.
  auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, std::round((now - f.start) * 10) / 10);
  std::string shown(seconds, ec == std::errc() ? end : seconds);
  log_(std::string("[DesktopAds] ") + (f.video ? "video " : "interstitial ") + f.placement + " ends after " + shown +
       " s" + (f.video ? (watched ? ", watched to the end" : ", closed early") : ""));
  answer_(f.finishId, std::string("{\"Status\":") + (watched ? "true" : "false") + ",\"Placement\":" + Quote(f.placement) +
                          ",\"Seconds\":" + shown + "}");
}

void DesktopAds::Tick(double now, bool inFront) {
  // The first tick only sets the clock, as lastTick_ starts at -1. With ticks at 10, 10.5 and 60
  // in front, play time grows by 0.5 and then by 1, not 49.5.
  if (lastTick_ >= 0 && inFront && now > lastTick_) playSeconds_ += std::min(now - lastTick_, 1.0);
  // Updated in the background as well, so the time spent there is not added by the first tick back
  // in front.
  lastTick_ = now;
  lastNow_ = now;
  if (!full_) return;
  // The card's time is plain clock time; unlike play time it is neither capped nor stopped while
  // the game is in the background.
  double elapsed = now - full_->start;
  if (full_->video) {
    // Tested before the normal end, so the scripted close wins when both limits are reached in the
    // same tick. If closeAfterSeconds exceeds videoSeconds, the video normally reaches its end
    // first.
    if (settings_.videoOutcome == "closed" && elapsed >= settings_.closeAfterSeconds) Finish(false, now);
    else if (elapsed >= settings_.videoSeconds) Finish(true, now);
  } else if (elapsed >= settings_.interSeconds) {
    Finish(true, now);
  }
}

// Painting and hit testing both take the control's place from here, which keeps them in step. On a
// 1080 by 1920 view that is all safe area, the centre is (994, 94) and the radius 46.
void DesktopAds::CloseButton(const OverlayView& v, float& cx, float& cy, float& r) const {
  float s = Scale(v);
  r = 46 * s;
  cx = v.safeX + v.safeWidth - 40 * s - r;
  cy = v.safeY + 48 * s + r;
}

// A slim strip: on a 16:9 screen the home screen's bottom buttons end just above it.
float DesktopAds::BannerHeight(const OverlayView& v) const { return std::round(76 * Scale(v)); }

// Also shared by painting and hit testing. At 1920 by 1080 with the whole view safe, the scale
// 0.5625 gives a strip 675 wide and 43 high, starting at x = 623.
void DesktopAds::BannerRect(const OverlayView& v, float& x, float& y, float& w, float& h) const {
  h = BannerHeight(v);
  x = v.safeX;
  w = v.safeWidth;
  float bottom = v.safeY + v.safeHeight;
  if (IsLandscape(v.width, v.height)) {
    w = std::min(w, std::round(1200 * Scale(v)));
    x = v.safeX + std::round((v.safeWidth - w) / 2);
    // Takes the higher of the two bottom edges, so the strip respects both the safe area and the
    // overscan margin.
    bottom = std::min(bottom, std::round(v.height * (1 - kOverscan)));
  }
  y = bottom - h;
}

bool DesktopAds::Pointer(OverlayPointer kind, float x, float y, const OverlayView& view) {
  if (full_) {
    float cx, cy, r;
    CloseButton(view, cx, cy, r);
    // The touch area is 1.4 times the drawn radius, about 64 pixels for a radius of 46, to make
    // the small control easier to hit.
    bool onClose = CloseVisible(view.now) && std::hypot(x - cx, y - cy) <= r * 1.4f;
    // A press arms the control only if it lands there while the control is visible. Holding a
    // finger on the spot before it appears does not close the card on release.
    if (kind == OverlayPointer::Down) pressedClose_ = onClose;
    if (kind == OverlayPointer::Up) {
      if (pressedClose_ && onClose) {
        double elapsed = view.now - full_->start;
        // An interstitial counts as watched whenever it is closed. A video does so only at full
        // length, which can happen here when the release arrives before the Tick that would have
        // ended it.
        Finish(!full_->video || elapsed >= settings_.videoSeconds, view.now);
      }
      pressedClose_ = false;
    }
    // Also reached when Finish has just emptied the slot, so the release that closed the card does
    // not fall through to the game.
    return true;
  }
  auto inside = [&](const Placed& p) {
    // Turns the fractions into pixels of the whole view, as PaintPlaced does; the edges count as
    // inside.
    return x >= p.l * view.width && x <= (p.l + p.w) * view.width && y >= p.t * view.height && y <= (p.t + p.h) * view.height;
  };
  // The tests run from the topmost ad down, the reverse of the paint order. Native and float cards
  // swallow the event without any other effect.
  if (float_ && inside(*float_)) return true;
  if (native_ && inside(*native_)) return true;
  if (!banner_.empty()) {
    float bx, by, bw, bh;
    BannerRect(view, bx, by, bw, bh);
    if (x >= bx && x <= bx + bw && y >= by && y <= by + bh) {
      if (kind == OverlayPointer::Up) log_("[DesktopAds] banner " + banner_ + " tapped");
      return true;
    }
  }
  return false;
}

// Later shapes cover earlier ones, so the full-screen card comes last and its scrim dims the other
// ads too.
void DesktopAds::Paint(OverlayList& out, const OverlayView& view) const {
  if (!banner_.empty()) PaintBanner(out, view);
  if (native_) PaintPlaced(out, view, *native_, false);
  if (float_) PaintPlaced(out, view, *float_, true);
  if (full_) PaintFull(out, view);
}

// Needs full_ to be set, which Paint checks first. All motion follows from t, the seconds since
// the card started.
void DesktopAds::PaintFull(OverlayList& out, const OverlayView& v) const {
  const float s = Scale(v);
  const double t = v.now - full_->start;
  // Runs from 0 to 1 in the first quarter second; it fades the scrim in and drives the rise of the
  // card.
  const float appear = static_cast<float>(std::clamp(t / 0.25, 0.0, 1.0));
  const bool video = full_->video;
  const double length = video ? settings_.videoSeconds : settings_.interSeconds;

  out.push_back(RoundRect(0, 0, v.width, v.height, 0, Fade(kScrim, appear)));

  // The card, rising into place as it appears.
  float cw = std::min(v.safeWidth - 2 * 56 * s, 980 * s);
  // Height is limited by the safe area and by the card's proportions: on a fully safe 1080 by 1920
  // view the width is 968 and the height min(1344, 1403.6) = 1344.
  float ch = std::min(v.safeHeight * 0.7f, cw * 1.45f);
  float cx = v.safeX + (v.safeWidth - cw) / 2;
  // The card starts 80 units below its resting place, which itself is 30 units below the middle of
  // the safe area.
  float cy = v.safeY + (v.safeHeight - ch) / 2 + 30 * s + (1 - appear) * 80 * s;
  float radius = 56 * s;
  out.push_back(RoundRect(cx - 10 * s, cy - 10 * s, cw + 20 * s, ch + 20 * s, radius + 10 * s, kBorder));
  float skyH = ch * 0.62f;
  // The sky reaches one radius further down than its visible part, so its rounded bottom corners
  // lie hidden under the panel.
  out.push_back(RoundRect(cx, cy, cw, skyH + radius, radius, kSkyTop, kSkyBottom));
  // Bounds the scenery to the visible sky; without it, clouds, hills and plane would spill over
  // the card's sides.
  const float clip[4] = {cx, cy, cw, skyH};

  // Sun with a breathing halo.
  float pulse = 1 + 0.06f * static_cast<float>(std::sin(t * 2.2));
  OverlayShape halo = Circle(cx + cw * 0.78f, cy + skyH * 0.26f, 118 * s * pulse, 0xFFF6D060);
  Clip(halo, clip[0], clip[1], clip[2], clip[3]);
  out.push_back(halo);
  OverlayShape sun = Circle(cx + cw * 0.78f, cy + skyH * 0.26f, 80 * s, kSun);
  Clip(sun, clip[0], clip[1], clip[2], clip[3]);
  out.push_back(sun);

  // Drifting clouds (they wrap around the card).
  const float span = cw + 400 * s;
  const struct { float x, y, r, speed; } clouds[] = {
      {0.15f, 0.30f, 52, 34}, {0.62f, 0.18f, 40, 22}, {0.95f, 0.52f, 60, 46}, {0.40f, 0.62f, 36, 28}};
  for (const auto& c : clouds) {
    float x = std::fmod(c.x * span - static_cast<float>(t) * c.speed * s, span);
    // fmod keeps the sign of its first argument, so a cloud past the left end comes out negative.
    // With a span of 1368, the first cloud at t = 10 gives 205.2 - 340 = -134.8 and wraps to
    // 1233.2.
    if (x < 0) x += span;
    // The track runs 200 units past the card on both sides, more than a cloud's half width, so the
    // jump at the wrap is out of sight.
    Cloud(out, cx - 200 * s + x, cy + skyH * c.y, c.r * s, clip);
  }

  // Hills at the bottom of the sky.
  for (auto [fx, fy, fr, col] : {std::tuple{0.18f, 1.18f, 0.42f, kHillFar}, std::tuple{0.85f, 1.22f, 0.48f, kHillFar},
                                 std::tuple{0.52f, 1.34f, 0.62f, kHill}}) {
    // The centres lie below the sky (fy above 1) and the radii are fractions of the card's width,
    // so only the tops of these large circles show as hills.
    OverlayShape hill = Circle(cx + cw * fx, cy + skyH * fy, cw * fr, col);
    Clip(hill, clip[0], clip[1], clip[2], clip[3]);
    out.push_back(hill);
  }

  if (video) {
    // The plane crosses the sky every six seconds, bobbing gently.
    double lap = std::fmod(t, 6.0) / 6.0;
    // The lap starts and ends 160 units outside the card. The nose reaches 52 * 2.4 = 125 units
    // from the centre, so the jump back to the start is not seen.
    float px = cx - 160 * s + static_cast<float>(lap) * (cw + 320 * s);
    float bob = static_cast<float>(std::sin(t * 2.6));
    Plane(out, px, cy + skyH * 0.46f + bob * 18 * s, 2.4f * s, -0.08f + bob * 0.05f, clip);
  } else {
    // A steaming cup on the hill, its steam rising and fading.
    float mx = cx + cw * 0.5f, my = cy + skyH * 0.78f, k = 1.6f * s;
    for (int i = 0; i < 3; ++i) {
      // The puffs share one 1.25 second cycle, a third of it apart, so the steam looks continuous.
      double phase = std::fmod(t * 0.8 + i / 3.0, 1.0);
      float sx = mx + (i - 1) * 34 * k + static_cast<float>(std::sin((t + i) * 3.0)) * 8 * k;
      float sy = my - 120 * k - static_cast<float>(phase) * 90 * k;
      // A puff grows from 14 to 24 units while its opacity falls from 0.85 to 0, so it has
      // vanished by the time it starts again at the bottom.
      OverlayShape puff = Circle(sx, sy, (14 + static_cast<float>(phase) * 10) * k, Fade(kWhite, 0.85f * (1 - static_cast<float>(phase))));
      Clip(puff, clip[0], clip[1], clip[2], clip[3]);
      out.push_back(puff);
    }
    auto clipped = [&](OverlayShape& part) { Clip(part, clip[0], clip[1], clip[2], clip[3]); };
    // The handle goes in before the body, which then covers the part of the ring that reaches into
    // the cup.
    clipped(out.push_back(Ring(mx + 78 * k, my - 50 * k, 34 * k, 14 * k, 0, 1, 0xE85D4AFF)));            // handle
    clipped(out.push_back(RoundRect(mx - 120 * k, my + 6 * k, 240 * k, 22 * k, 11 * k, 0xF4F6FFFF)));  // saucer
    clipped(out.AddPolygon({mx - 90 * k, my - 100 * k, mx + 90 * k, my - 100 * k, mx + 74 * k, my - 10 * k, mx + 50 * k,
                            my + 8 * k, mx - 50 * k, my + 8 * k, mx - 74 * k, my - 10 * k},
                           0xE85D4AFF));                                                                 // body
    clipped(out.push_back(RoundRect(mx - 92 * k, my - 108 * k, 184 * k, 18 * k, 9 * k, 0xC2473AFF)));  // rim
    clipped(out.push_back(RoundRect(mx - 80 * k, my - 62 * k, 160 * k, 16 * k, 8 * k, 0xFFE27AFF)));   // band
  }

  // The information panel.
  float panelY = cy + skyH;
  out.push_back(RoundRect(cx, panelY, cw, ch - skyH, radius, kNavy));
  // A square-cornered strip over the panel's top fills in its rounded upper corners, which makes a
  // straight seam with the sky.
  out.push_back(RoundRect(cx, panelY, cw, radius, 0, kNavy));
  out.push_back(RoundRect(cx, panelY, cw, 6 * s, 0, 0xFFFFFF30));
  const float textX = cx + cw / 2;
  const float panelH = ch - skyH;
  out.AddText(video ? "Skyway Holidays" : "Cloud Nine Coffee", textX, panelY + panelH * 0.2f, 78 * s, kWhite, 0.5f, kOutline);
  const Words& w = words();
  out.AddText(video ? w.videoLine : w.interLine, textX, panelY + panelH * 0.4f, 44 * s, kSoft);
  float bw = cw * 0.56f, bh = 128 * s;
  // This button is only drawn: while a card is up, Pointer reacts to the close control alone.
  GreenButton(out, textX - bw / 2, panelY + panelH * 0.58f, bw, bh, video ? w.videoAction : w.interAction, 54 * s);

  // Top bar: the countdown ring and its line, the close control.
  float ringR = 46 * s, ringX = v.safeX + 40 * s + ringR, ringY = v.safeY + 48 * s + ringR;
  double left = std::max(0.0, length - t);
  out.push_back(Circle(ringX, ringY, ringR, 0x1B1D40D8));
  out.push_back(Ring(ringX, ringY, ringR - 4 * s, 9 * s, 0, 1, 0xFFFFFF40));
  // The lower bound on the length prevents a division by zero when the setting is 0. The gold arc
  // shrinks from the full ring to nothing.
  out.push_back(Ring(ringX, ringY, ringR - 4 * s, 9 * s, 0, static_cast<float>(left / std::max(length, 0.001)), kGold));
  // Rounds up, so the count reaches 0 only at the end: 14.2 seconds left shows 15. The small
  // subtraction keeps rounding noise just above 14 from showing 15.
  const int secondsLeft = static_cast<int>(std::ceil(left - 1e-6));
  char digits[16];
  auto digitsEnd = std::to_chars(digits, digits + sizeof digits, secondsLeft).ptr;
  out.AddText(std::string_view(digits, static_cast<size_t>(digitsEnd - digits)), ringX, ringY, 42 * s, kWhite);
  float pillX = ringX + ringR + 18 * s, pillH = 76 * s;
  float pillW = (video ? 400 : 300) * s;
  out.push_back(RoundRect(pillX, ringY - pillH / 2, pillW, pillH, pillH / 2, 0x1B1D40D8));
  OverlayShape& line = out.AddText(video ? (left > 0 ? w.rewardIn : w.rewardEarned) : w.sponsored, pillX + 30 * s, ringY,
                                   40 * s, kWhite, 0);
  // Only the countdown text holds a placeholder. The number is the ring's own, so the two agree.
  if (video && left > 0) WithSeconds(line.text, secondsLeft);

  if (CloseVisible(v.now)) {
    float bx, by, br;
    CloseButton(v, bx, by, br);
    // The fade-in counts from the moment the control appears: with a delay of 5 seconds it is half
    // visible at 5.15. It can already be pressed during the fade.
    double since = video ? t - settings_.closeAfterSeconds : t;
    CloseGlyph(out, bx, by, br, static_cast<float>(std::clamp(since / 0.3, 0.0, 1.0)));
  }

  // Progress along the bottom of the card.
  float barY = cy + ch + 44 * s, barW = cw * 0.8f, barX = cx + (cw - barW) / 2;
  out.push_back(RoundRect(barX, barY, barW, 14 * s, 7 * s, 0xFFFFFF35));
  float done = static_cast<float>(std::clamp(t / std::max(length, 0.001), 0.0, 1.0));
  // The filled part is at least as wide as it is high, so its round ends keep their shape. On a
  // 774 wide bar, 0.1 of 15 seconds would give 5 pixels and is drawn as 14.
  if (done > 0) out.push_back(RoundRect(barX, barY, std::max(barW * done, 14 * s), 14 * s, 7 * s, kGold));
}

void DesktopAds::PaintBanner(OverlayList& out, const OverlayView& v) const {
  const float s = Scale(v);
  float left, y, width, h;
  BannerRect(v, left, y, width, h);
  // True when BannerRect narrowed the banner for a landscape screen. The strip then gets rounded
  // corners and a border all round; a full-width banner gets only a line along its top.
  const bool strip = width < v.safeWidth;
  out.push_back(RoundRect(left - (strip ? 3 * s : 0), y - 3 * s, width + (strip ? 6 * s : 0), h + (strip ? 6 * s : 3 * s),
                          strip ? 12 * s : 0, kBorder));
  out.push_back(RoundRect(left, y, width, h, strip ? 10 * s : 0, kNavy, kNavyDeep));
  // A small plane on a sky badge, our sponsor's line and an "Open" pill.
  float badge = h - 16 * s, bx = left + 20 * s, by = y + 8 * s;
  out.push_back(RoundRect(bx, by, badge, badge, 14 * s, kSkyTop, kSkyBottom));
  const float clip[4] = {bx, by, badge, badge};
  // Uses the view's clock directly, as a banner keeps no start time.
  float bob = static_cast<float>(std::sin(v.now * 2.4));
  Plane(out, bx + badge / 2, by + badge / 2 + bob * 2 * s, 0.5f * s, -0.1f, clip);
  float tx = bx + badge + 20 * s;
  const Words& words = this->words();
  out.AddText("Skyway Holidays", tx, y + h * 0.5f, 34 * s, kWhite, 0);
  out.AddText(words.videoLine, tx + 330 * s, y + h * 0.5f, 28 * s, kSoft, 0);
  float ow = 136 * s, oh = 50 * s;
  // The 76 units on the right leave room for the gold tag, which takes up 44 units and ends 16
  // from the banner's edge.
  GreenButton(out, left + width - ow - 76 * s, y + (h - oh) / 2 - 2 * s, ow, oh, words.open, 28 * s);
  out.push_back(RoundRect(left + width - 60 * s, y + 10 * s, 44 * s, 26 * s, 7 * s, kGold));
  out.AddText(words.ad, left + width - 38 * s, y + 23 * s, 20 * s, kNavyDeep);
}

void DesktopAds::PaintPlaced(OverlayList& out, const OverlayView& v, const Placed& p, bool floating) const {
  const float s = Scale(v);
  float x = p.l * v.width, y = p.t * v.height, w = p.w * v.width, h = p.h * v.height;
  // Only the drawing bobs, by up to 6 units; the area that Pointer tests stays at the rectangle
  // the game gave.
  if (floating) y += static_cast<float>(std::sin(v.now * 2.0)) * 6 * s;
  // The limit of a quarter of each side keeps small cards from turning into pills: 80 by 40 pixels
  // at scale 1 gets a radius of 10.
  float r = std::min({24 * s, w / 4, h / 4});
  out.push_back(RoundRect(x - 4 * s, y - 4 * s, w + 8 * s, h + 8 * s, r + 4 * s, kBorder));
  out.push_back(RoundRect(x, y, w, h, r, floating ? kSkyTop : kNavy, floating ? kSkyBottom : kNavyDeep));
  // Text follows the card's shorter side within fixed bounds: at scale 1, a side of 200 gives 44,
  // cut to 40, and a side of 50 gives 11, raised to 14.
  float size = std::clamp(std::min(w, h) * 0.22f, 14 * s, 40 * s);
  const Words& words = this->words();
  // Both choices are made views, so picking between a stored string and a literal builds no
  // temporary string.
  out.AddText(floating ? std::string_view(words.flyAway) : std::string_view("Skyway Holidays"), x + w / 2, y + h * 0.42f,
              size, floating ? kNavyDeep : kWhite);
  out.AddText(p.placement, x + w / 2, y + h * 0.72f, size * 0.7f, floating ? kNavy : kSoft);
  out.push_back(RoundRect(x + w - 52 * s, y + 8 * s, 44 * s, 28 * s, 8 * s, kGold));
  out.AddText(words.ad, x + w - 30 * s, y + 22 * s, 20 * s, kNavyDeep);
}

}  // namespace platform
