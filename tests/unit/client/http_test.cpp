// The HTTP transport and the per-frame queue against a server on loopback.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/log.h"
#include "engine/test_harness.h"
#include "game/core/http_manager.h"
#include "tests/support/loopback_server.h"
#include "platform/http/http_client.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::PumpUntil;

// The handlers run while the test thread polls, and some of them capture this. So big is filled
// before server.Start() and left alone afterwards, and release, which tests change while requests
// are open, is atomic.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    auto& s = server.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi there", "text/plain"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    s.Get("/big", [this](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("name") + "|" + req.get_param_value("text") + "|" +
                          req.get_header_value("Content-Type"),
                      "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the reply until release is set. The limit of 10000 sleeps of 1 ms means the handler
      // still answers by itself after ten seconds or somewhat more, so a test that never sets
      // release cannot hang it.
      for (int i = 0; i < 10000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      res.set_content("late", "text/plain");
    });
    big.resize(1 << 20);
    // 7 and 26 share no factor, so the text runs through all 26 letters before it repeats: a, h,
    // o, v, c and so on. Neighbouring bytes differ, which makes pieces joined in the wrong order
    // show up when the body is compared.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + (i * 7) % 26);
    server.Start();
  }
  void TearDown() override {
    // Must come before Stop(): a /slow handler still in its loop would otherwise go on sleeping
    // while the server is being stopped.
    release = true;
    server.Stop();
  }
  // Polls the client until t is done. The client may have other transfers open, and the same polls
  // move those along too. Callers assert the result, so a transfer that does not finish fails the
  // test there.
  bool Run(platform::HttpClient& c, const std::shared_ptr<platform::HttpTransfer>& t) {
    return PumpUntil([&] { return t->done(); }, [&] { c.Poll(); });
  }

  std::string big;
  std::atomic<bool> release{false};
  // Declared last and therefore destroyed first, while big and release, which the handlers use,
  // still exist.
  LoopbackServer server;
};

TEST_F(HttpTest, TransportOutcomes) {
  platform::HttpClient c;
  // All five requests are made before the first poll, so they share one client, and a failing one
  // must not disturb the others. The runningCount() check at the end shows that failed transfers
  // leave the count just as finished ones do.
  auto ok = c.Get(server.Url("/hello"));
  auto missing = c.Get(server.Url("/missing"));
  auto refused = c.Get("http://127.0.0.1:1/none");
  auto bad = c.Get("file:///etc/passwd");
  platform::HttpOptions small;
  // The body of /big has 1048576 bytes, far above this limit.
  small.maxBodyBytes = 1000;
  auto tooLarge = c.Get(server.Url("/big"), small);
  for (auto* t : {&ok, &missing, &refused, &bad, &tooLarge}) ASSERT_TRUE(Run(c, *t)) << (*t)->url();

  EXPECT_EQ(ok->error(), "");
  EXPECT_EQ(ok->status(), 200);
  EXPECT_EQ(ok->body(), "hi there");
  EXPECT_FLOAT_EQ(ok->downloadProgress(), 1.f);

  EXPECT_EQ(missing->error(), "HTTP 404");
  EXPECT_EQ(missing->body(), "no such thing") << "the server's text stays readable";
  EXPECT_NE(refused->error(), "");
  EXPECT_NE(bad->error(), "") << "only http and https are spoken";
  EXPECT_EQ(tooLarge->error(), "Response too large");
  EXPECT_EQ(c.runningCount(), 0u);
}

TEST_F(HttpTest, FormPostIsPercentEncoded) {
  platform::HttpClient c;
  // Sent raw, the "&" and "=" would split the first value into further fields, and "+" and "%"
  // would be read as escapes. The server decodes the form before it answers, so an unchanged echo
  // proves the round trip.
  auto t = c.PostForm(server.Url("/echo"), {{"name", "a b&c=d"}, {"text", "chào 你好 +%"}});
  ASSERT_TRUE(Run(c, t));
  EXPECT_EQ(t->error(), "");
  EXPECT_EQ(t->body(), "a b&c=d|chào 你好 +%|application/x-www-form-urlencoded");
  // A blank becomes "+", and an "&" inside a value becomes "%26", while the "&" between two pairs
  // stays as it is.
  EXPECT_EQ(platform::HttpClient::EncodeForm({{"k", "a b"}, {"x", "1&2"}}), "k=a+b&x=1%262");
}

TEST_F(HttpTest, EachPollTakesABoundedShareOfALargeReply) {
  platform::HttpClient c;
  // At exactly 4096 bytes a poll, the 1048576 bytes would take 256 polls. The checks below leave
  // room for steps up to 16 times as large.
  c.SetPollBudget(4096);
  auto t = c.Get(server.Url("/big"));
  int polls = 0;
  int64_t last = 0, largestStep = 0;
  ASSERT_TRUE(PumpUntil([&] { return t->done(); },
                        [&] {
                          c.Poll();
                          ++polls;
                          // bytesReceived() is a running total, so the difference from the
                          // previous reading is what this one poll brought in.
                          largestStep = std::max(largestStep, t->bytesReceived() - last);
                          last = t->bytesReceived();
                        },
                        20.0));
  EXPECT_EQ(t->error(), "");
  EXPECT_EQ(t->body(), big);
  // The last write of a poll may overshoot the budget by what the transport hands over at once,
  // so only the spread is checked: a megabyte never arrives in a few large polls.
  EXPECT_LE(largestStep, static_cast<int64_t>(big.size() / 16));
  // Follows from the bound above: 1048576 bytes in steps of at most 65536 need at least 16 polls.
  EXPECT_GE(polls, 16);
}

TEST_F(HttpTest, CancelEndsARunningTransfer) {
  platform::HttpClient c;
  auto t = c.Get(server.Url("/slow"));
  // One poll gets the transfer going, and /slow keeps it from finishing. Cancel must then end it
  // within the call, since nothing polls again before the checks.
  c.Poll();
  c.Cancel(t);
  EXPECT_TRUE(t->done());
  EXPECT_EQ(t->error(), "Aborted");
  EXPECT_EQ(c.runningCount(), 0u);
}

class HttpManagerTest : public HttpTest {
 protected:
  void TearDown() override {
    engine::World::Get().Reset();  // the queue's connections close before the server stops
    HttpTest::TearDown();
  }
  engine::TestHarness h;
  // Each frame moves the clock on by 10 ms, which the time-out test includes in its sums.
  void Frame() { h.Step(0.01f); }
};

TEST_F(HttpManagerTest, RepliesOnceThenProgressEveryFrame) {
  auto* m = game::HttpManager::Ins();
  EXPECT_EQ(m->gameObject()->name(), "HttpManager(Auto)");
  EXPECT_EQ(game::HttpManager::Ins(), m);
  int replies = 0, progressCalls = 0;
  float lastProgress = -1;
  // Starts with a value, so that an empty err at the end can only come from the reply handler.
  std::optional<std::string> err{"unset"};
  std::string body;
  m->SimpleGet(
      server.Url("/hello"),
      [&](std::optional<std::string> e, game::HttpResponse& r) {
        ++replies;
        err = e;
        body = r.body;
        // A request made from a reply joins the queue.
        m->SimplePost(server.Url("/echo"), {{"name", "n"}, {"text", "t"}},
                      [&](std::optional<std::string> e2, game::HttpResponse& r2) { body += "+" + r2.body; ++replies; });
      },
      [&](float p) {
        ++progressCalls;
        lastProgress = p;
      });
  // Two replies are awaited because the second request is made only inside the first handler. The
  // body grows from "hi there" by "+" and the echoed form.
  ASSERT_TRUE(PumpUntil([&] { return replies == 2; }, [&] { Frame(); }));
  EXPECT_FALSE(err.has_value());
  EXPECT_EQ(body, "hi there+n|t|application/x-www-form-urlencoded");
  EXPECT_GE(progressCalls, 1);
  EXPECT_FLOAT_EQ(lastProgress, 1.f) << "the last progress call follows the reply";
  Frame();
  EXPECT_EQ(m->pendingCount(), 0u);
}

TEST_F(HttpManagerTest, TimeOutAfterTwentySecondsOfRealTime) {
  auto* m = game::HttpManager::Ins();
  std::vector<std::string> outcomes;
  m->SimpleGet(server.Url("/slow"), [&](std::optional<std::string> e, game::HttpResponse&) {
    outcomes.push_back(e.value_or("ok"));
  });
  // No time-out at all: waits as long as it takes.
  m->Get(server.Url("/slow"), 0, [&](std::optional<std::string> e, game::HttpResponse& r) {
    outcomes.push_back(e.value_or("ok:" + r.body));
  });
  // Starts both requests, so the time-out is counted from here.
  Frame();
  h.clock.Advance(19.98);
  Frame();  // 19.99 s since the requests started
  EXPECT_TRUE(outcomes.empty());
  // With the next frame this makes 20.50 s, past the limit for SimpleGet. The request with a
  // time-out of 0 must stay open.
  h.clock.Advance(0.5);
  Frame();
  ASSERT_EQ(outcomes, std::vector<std::string>{"TimeOut"});
  h.clock.Advance(1000);
  Frame();
  EXPECT_EQ(outcomes.size(), 1u);
  // The clock is moved by hand, so little real time has gone by and /slow is still holding its
  // reply. Only now can the remaining request finish.
  release = true;
  ASSERT_TRUE(PumpUntil([&] { return outcomes.size() == 2; }, [&] { Frame(); }));
  EXPECT_EQ(outcomes[1], "ok:late");
}

TEST_F(HttpManagerTest, TransportErrorsAndThrowingHandlers) {
  auto* m = game::HttpManager::Ins();
  engine::LogCapture log;
  std::optional<std::string> err;
  bool done = false;
  m->SimpleGet(server.Url("/missing"), [&](std::optional<std::string> e, game::HttpResponse& r) {
    err = e;
    done = true;
    // Thrown after done is set, so the pump can end. The exception must not leave Frame(): it has
    // to end up in the log, and the request must still leave the queue.
    throw std::runtime_error("handler broke");
  });
  ASSERT_TRUE(PumpUntil([&] { return done; }, [&] { Frame(); }));
  EXPECT_EQ(err, std::optional<std::string>("HTTP 404"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "handler broke"));
  EXPECT_EQ(m->pendingCount(), 0u);
}

}  // namespace
