// Reminders: the conversion of a reminder time, and the desktop plug-in's reminder list (kept in
// notifications.json, shown through the notification service while the game is in the background).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/clock.h"
#include "engine/log.h"
#include "game/client/notification_module.h"
#include "platform/native/desktop_notifications.h"

namespace {

using game::NotificationTime;

// 2026-01-01 10:15:20 UTC, on a device one hour ahead of UTC (local 11:15:20).
constexpr int64_t kNowMillis = 1767262520000LL;
constexpr int32_t kOffset = 3600;

class Times : public ::testing::Test {
 protected:
  void SetUp() override { engine::Clock::SetSource(&clock); }
  void TearDown() override { engine::Clock::SetSource(nullptr); }
  engine::ManualClock clock{kNowMillis, kOffset};
};

TEST_F(Times, ReminderTimesBecomeAbsoluteTimes) {
  const int64_t localMidnightUtcMillis = 1767225600000LL - kOffset * 1000LL;  // 2026-01-01 00:00 local
  // 08:30 today, although that moment has passed.
  NotificationTime daily;
  daily.Hour = 8;
  daily.Minute = 30;
  EXPECT_EQ(daily.ToTimeMillis(), localMidnightUtcMillis + (8 * 3600 + 30 * 60) * 1000LL);
  EXPECT_EQ(daily.Second, 0);
  // Nothing set: the start of the current local hour; the resolved hour is kept.
  NotificationTime unset;
  EXPECT_EQ(unset.ToTimeMillis(), localMidnightUtcMillis + 11 * 3600 * 1000LL);
  EXPECT_EQ(unset.Hour, 11);
  EXPECT_EQ(unset.Minute, 0);
  clock.Advance(3 * 3600);
  EXPECT_EQ(unset.ToTimeMillis(), localMidnightUtcMillis + 11 * 3600 * 1000LL);
  // AddSecond wins over every other field.
  NotificationTime later;
  later.Hour = 3;
  later.Minute = 4;
  later.AddSecond = 7200;
  EXPECT_EQ(later.ToTimeMillis(), kNowMillis + 3 * 3600 * 1000LL + 7200 * 1000LL);
}

class FakeService : public platform::NotifyService {
 public:
  explicit FakeService(bool works) : works_(works) {}
  bool Show(const std::string& title, const std::string& message, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (!works_) {
      error = "no notification daemon";
      return false;
    }
    shown.push_back(title + "|" + message);
    return true;
  }
  static inline std::mutex mutex;
  static inline std::vector<std::string> shown;

 private:
  bool works_;
};

class Reminders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("aero_reminders_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FakeService::shown.clear();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::unique_ptr<platform::DesktopNotifications> Make(bool works = true) {
    return std::make_unique<platform::DesktopNotifications>(
        (dir / "notifications.json").string(), std::make_unique<FakeService>(works),
        [this](const std::string& l) { lines.push_back(l); }, [this](std::function<void()> t) { posted.push_back(t); });
  }
  std::string File() {
    std::ifstream in(dir / "notifications.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir;
  std::vector<std::string> lines;
  std::vector<std::function<void()>> posted;
};

constexpr int64_t kHour = 3600000;

TEST_F(Reminders, KeptInTheFileShownInTheBackgroundAndMovedOnDaily) {
  auto n = Make();
  n->Schedule("", "in two hours", kNowMillis + 2 * kHour, false, kNowMillis);
  n->Schedule("", "too late", kNowMillis - kHour, false, kNowMillis);  // a past one-shot: dropped
  n->Schedule("Aerodrome", "daily", kNowMillis - 2 * kHour, true, kNowMillis);  // starts tomorrow
  ASSERT_EQ(n->reminders().size(), 2u);
  EXPECT_EQ(n->reminders()[1].timeMillis, kNowMillis + 22 * kHour);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) { return l.find("too late") != std::string::npos; }));

  // Another start reads the same list back.
  auto again = Make();
  EXPECT_EQ(again->reminders(), n->reminders());
  EXPECT_FALSE(std::filesystem::exists(dir / ".notifications.json.tmp"));

  // Due but the game is in front: nothing is shown.
  n->Tick(kNowMillis + 3 * kHour, false);
  n->WaitIdle();
  EXPECT_TRUE(FakeService::shown.empty());
  // In the background: the one-shot is shown and gone; the daily one waits for its time, then moves on a day.
  n->Tick(kNowMillis + 3 * kHour, true);
  n->WaitIdle();
  EXPECT_EQ(FakeService::shown, std::vector<std::string>{"|in two hours"});
  ASSERT_EQ(n->reminders().size(), 1u);
  n->Tick(kNowMillis + 23 * kHour, true);
  n->WaitIdle();
  EXPECT_EQ(FakeService::shown.back(), "Aerodrome|daily");
  ASSERT_EQ(n->reminders().size(), 1u);
  EXPECT_EQ(n->reminders()[0].timeMillis, kNowMillis + 46 * kHour);
  EXPECT_NE(File().find(std::to_string(kNowMillis + 46 * kHour)), std::string::npos);

  // The daily reminder handed over again is the same one; a clean drops the one-shots only, so
  // that the daily reminder the game registered once outlives the game's next start.
  n->Schedule("Aerodrome", "daily", kNowMillis + 47 * kHour, true, kNowMillis);
  n->Schedule("", "later", kNowMillis + 2 * kHour, false, kNowMillis);
  ASSERT_EQ(n->reminders().size(), 2u);
  EXPECT_EQ(n->reminders()[0].timeMillis, kNowMillis + 47 * kHour);
  n->Clean();
  ASSERT_EQ(n->reminders().size(), 1u);
  EXPECT_EQ(n->reminders()[0].message, "daily");
  EXPECT_EQ(Make()->reminders().size(), 1u);
}

TEST_F(Reminders, WithoutANotificationServiceOneLineAndNothingElse) {
  auto n = Make(false);
  n->Schedule("", "a", kNowMillis + 1000, false, kNowMillis);
  n->Schedule("", "b", kNowMillis + 2000, false, kNowMillis);
  n->Tick(kNowMillis + 5000, true);
  n->WaitIdle();
  for (auto& t : posted) t();
  size_t failures = std::count_if(lines.begin(), lines.end(),
                                  [](auto& l) { return l.find("cannot be shown") != std::string::npos; });
  EXPECT_EQ(failures, 1u);
  EXPECT_TRUE(n->reminders().empty());
}

TEST_F(Reminders, AnUnreadableFileStartsEmptyWithOneLine) {
  std::ofstream(dir / "notifications.json") << "{\"Reminders\": [";
  auto n = Make();
  EXPECT_TRUE(n->reminders().empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("notifications.json"), std::string::npos);
}

}  // namespace
