// The WebSocket RPC client: addresses, the call queue, answers, time-outs, the router, pushes and
// calls from the peer, encryption, the kill notice and reconnection, against the real peer.
#include <map>
#include <stdexcept>

#include "platform/ws/ws_transport.h"
#include "ws_fixture.h"

namespace {

using game::JObjectPtr;
using game::RPCReqPtr;
using game::RPCResp;
using game::WsClient;
using ws_test::Obj;
using ws_test::WsTest;

using ws_test::Answer;
using ws_test::Into;

TEST(WsAddress, SchemesAndForms) {
  struct Case {
    const char* url;
    bool ok;
    // The defaults let a refused row stop after the URL and false; its parts are never compared.
    bool secure = false;
    const char* host = "";
    const char* port = "";
    const char* target = "";
  } cases[] = {
      {"ws://127.0.0.1:9000/ws", true, false, "127.0.0.1", "9000", "/ws"},
      {"WS://Example.org", true, false, "example.org", "80", "/"},
      {"wss://play.example.org/rt?room=1", true, true, "play.example.org", "443", "/rt?room=1"},
      {"ws://[::1]:81/x", true, false, "::1", "81", "/x"},
      {"ws://host?q", true, false, "host", "80", "/?q"},
      {"http://example.org/ws", false},
      {"ftp://example.org", false},
      {"example.org/ws", false},
      {"ws://", false},
      {"ws://:80/ws", false},
      {"ws://host:0", false},
      {"ws://host:65536", false},
      {"ws://host:12a", false},
      {"ws://user@host/", false},
      {"ws://host/a b", false},
      {"ws://host/#frag", false},
  };
  for (const auto& c : cases) {
    auto a = platform::ParseWsUrl(c.url);
    // This must be an ASSERT, because the checks below dereference the result and an accepted row
    // without a value has nothing to read.
    ASSERT_EQ(a.has_value(), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(a->secure, c.secure) << c.url;
    EXPECT_EQ(a->host, c.host) << c.url;
    EXPECT_EQ(a->port, c.port) << c.url;
    EXPECT_EQ(a->target, c.target) << c.url;
  }
}

// A malformed address is caught inside Connect itself, so the checks run without pumping a frame:
// the error carries the URL, the client switches itself off, and no attempt is counted.
TEST_F(WsTest, BadAddressIsRefusedAndDisablesTheClient) {
  for (std::string url : {"", "http://127.0.0.1:1/ws", "ws://", "ws:/127.0.0.1"}) {
    WsClient* c = Client(url);
    // Cleared for each address, so that an error logged in an earlier round cannot satisfy this
    // round's check.
    log.Clear();
    c->Connect();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[WS] URL错误:" + url)) << url;
    EXPECT_FALSE(c->enabled()) << url;
    EXPECT_EQ(c->connTry, 0) << url;
    engine::Destroy(c->gameObject());
  }
}

// A request at the head of the queue holds back all calls behind it until it is answered. Pushes
// expect no answer, so once they reach the head they leave one after the other along with the next
// request.
TEST_F(WsTest, RequestsBlockTheQueuePushesLeaveTogether) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  c->Connect();
  ASSERT_TRUE(Connected(c));
  EXPECT_EQ(c->connTry, 0);
  EXPECT_TRUE(log.Contains("[WS] 已连接到服务器"));

  std::vector<std::string> order;
  // Keep this below order: locals go in reverse, so the clients and their callbacks are gone
  // before the vector those callbacks write to.
  ws_test::ClientsGone gone;
  // The peer counts these 300 ms in real time, while Pump's default step of 0 holds the client's
  // clock still. However slow the machine is, the request cannot time out here.
  c->Req("Clock.After", Obj(R"({"ms":300})"), [&](RPCResp& r) {
    order.push_back("slow:" + r.Ret->ToString());
  });
  c->Push("Echo.Say", Obj(R"({"n":1})"));
  c->Push("Echo.Say", Obj(R"({"n":2})"));
  c->Req("Echo.Say", Obj(R"({"n":3})"), [&](RPCResp& r) { order.push_back("echo:" + r.Ret->ToString()); });
  EXPECT_EQ(c->awaitingCount(), 1u);
  // The three are both pushes and the second request; the first request has already left and
  // counts as awaited instead.
  EXPECT_EQ(c->queuedCount(), 3u) << "everything waits behind the awaited request";
  EXPECT_TRUE(log.Contains("[WS] >> Echo.Say P:") == false) << "no push has left yet";

  // ReqNow bypasses the queue: it is answered while the slow one still waits.
  Answer &now = NewAnswer();
  c->ReqNow("Echo.Say", Obj(R"({"now":true})"), Into(now));
  ASSERT_TRUE(Pump([&] { return now.calls == 1; }));
  EXPECT_EQ(now.ret, R"({"now":true})");
  EXPECT_EQ(c->queuedCount(), 3u);

  // Pump tests its condition straight after a step, so the counts below show the state at the end
  // of the very frame that delivered the slow answer.
  ASSERT_TRUE(Pump([&] { return order.size() == 1; }));
  // The answer released both pushes and the next request in the same frame.
  EXPECT_EQ(c->queuedCount(), 0u);
  // The one still awaited is the request with n 3, which left behind the pushes.
  EXPECT_EQ(c->awaitingCount(), 1u);
  EXPECT_TRUE(log.Contains(R"([WS] >> Echo.Say P:{"n":2})"));
  ASSERT_TRUE(Pump([&] { return order.size() == 2; }));
  EXPECT_EQ(order[0], R"(slow:{"ms":300})");
  EXPECT_EQ(order[1], R"(echo:{"n":3})");
  EXPECT_TRUE(log.Contains(R"([WS] >> Echo.Say P:{"n":3} -> E: R:{"n":3})"));
  // The five are Clock.After, two pushes, the ReqNow call and the last request.
  EXPECT_EQ(peer.callCount(), 5u);
  EXPECT_EQ(c->lastID(), 5) << "every call takes the next ID, pushes too";
}

// Without an open connection Req does not queue the call: it runs the callback with ERR_OFFLINE
// before returning, which is why the answers are checked without pumping. It also starts a
// connection, but a second Req during that attempt does not start another, so connTry stays 1.
TEST_F(WsTest, RequestWithoutOpenConnectionFailsAtOnceAndConnects) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  Answer &idle = NewAnswer(), &connecting = NewAnswer();
  c->Req("Echo.Say", Obj("{}"), Into(idle));
  EXPECT_EQ(idle.calls, 1) << "answered within the call";
  EXPECT_EQ(idle.error, WsClient::ERR_OFFLINE);
  EXPECT_TRUE(idle.netErr);
  EXPECT_EQ(c->connTry, 1) << "and a connection attempt started";
  c->Req("Echo.Say", Obj("{}"), Into(connecting));
  EXPECT_EQ(connecting.error, WsClient::ERR_OFFLINE) << "still connecting is not open";
  EXPECT_EQ(c->connTry, 1);
  ASSERT_TRUE(Connected(c));
  Answer &ok = NewAnswer();
  c->Req("Echo.Say", Obj(R"({"a":[1,"x"]})"), Into(ok));
  ASSERT_TRUE(Pump([&] { return ok.calls == 1; }));
  EXPECT_TRUE(!ok.error && !ok.netErr);
  EXPECT_EQ(ok.ret, R"({"a":[1,"x"]})");
}

// The request limit lies between 29 s and 30.1 s on the manual clock. The peer's 3000 ms run in
// real time, so jumping the clock makes the request expire long before its answer is sent.
TEST_F(WsTest, TimedOutRequestIgnoresItsLateAnswer) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  c->Connect();
  ASSERT_TRUE(Connected(c));
  Answer &slow = NewAnswer(), &next = NewAnswer();
  c->Req("Clock.After", Obj(R"({"ms":3000})"), Into(slow));
  c->Req("Echo.Say", Obj(R"({"next":1})"), Into(next));
  // An ID is taken when a call is made, even if it then waits in the queue. With two calls made,
  // the slow one therefore has the last ID minus one.
  int id = c->lastID() - 1;
  h.Step(29.f);
  // A frame must arrive at the new clock time before the next jump. Otherwise 30.1 s would also
  // pass as silence and the heartbeat check would drop the connection, which is a different
  // failure from the one under test.
  ASSERT_TRUE(Pump([&] { return c->lastRecv >= 29; })) << "a frame from the peer keeps the connection alive";
  EXPECT_EQ(slow.calls, 0);
  h.Step(1.1f);
  EXPECT_EQ(slow.calls, 1);
  EXPECT_EQ(slow.error, WsClient::ERR_TIMEOUT);
  EXPECT_TRUE(slow.netErr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[WS] >> Clock.After P:{\"ms\":3000} -> E:请求超时 R:"));
  ASSERT_TRUE(Pump([&] { return next.calls == 1; })) << "the queue moved on after the time-out";
  // The clock stands still while this waits in real time for the peer's late answer. By then the
  // ID is no longer awaited, so it is only logged as unknown.
  ASSERT_TRUE(Pump([&] { return log.Contains("收到未知请求ID " + std::to_string(id) + " 的回复"); }));
  EXPECT_EQ(slow.calls, 1) << "the late answer delivers nothing";
  EXPECT_TRUE(c->IsConnected());
}

// A handler for the router and peer tests. Its methods answer, record or throw, and RPCInvoke
// lists them so that Register can expose each as Module.Method. The module name comes from
// Register and not from the class, so one object can serve under several names.
class RoomHandler {
 public:
  void Add(const RPCReqPtr& req) {
    auto r = std::make_shared<game::JObject>();
    r->Set("sum", game::JToken::Create((*req->Param)["a"]->OptInt(0) + (*req->Param)["b"]->OptInt(0)));
    req->RetSuccess(r);
    // The test for calls from the peer still expects the sum, so this second answer must not
    // replace the first.
    req->RetError("a second answer is ignored");
  }
  // Keeps the member count carried by each push in order of arrival, so the vector shows which
  // joins this client heard of.
  void Joined(const RPCReqPtr& req) { joined.push_back((*req->Param)["members"]->OptInt(0)); }
  // The exception must not escape the client: its text goes to the log, and the caller gets a
  // general error.
  void Boom(const RPCReqPtr&) { throw std::runtime_error("handler broke"); }
  static game::RPCInvokeList<RoomHandler> RPCInvoke() {
    return {RPC_INVOKE(RoomHandler, Add), RPC_INVOKE(RoomHandler, Joined), RPC_INVOKE(RoomHandler, Boom)};
  }
  std::vector<int> joined;
};

// The router is tested alone, with no connection. An action can be registered as one
// "Module.Method" string, as two separate names, or as a whole handler object under a module name;
// all of them are looked up by the joined name.
TEST(RPCRouter, ActionsAndRemoval) {
  game::RPCRouter r;
  RoomHandler h;
  r.Register("Room", &h);
  int plain = 0;
  r.Register("Game.Tick", [&](const RPCReqPtr&) { ++plain; });
  r.Register("Game", "Tock", [&](const RPCReqPtr&) { plain += 10; });
  // An action needs exactly one dot with text on both sides. Each of these breaks that, must
  // throw, and must leave no entry behind.
  for (const char* bad : {"Game", "Game.", ".Tick", "A.B.C", ""}) {
    try {
      r.Register(bad, [](const RPCReqPtr&) {});
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "RPC action should be Module.Method");
    }
    EXPECT_FALSE(r.Get(bad)) << bad;
  }
  ASSERT_TRUE(r.Get("Room.Add") && r.Get("Room.Joined") && r.Get("Game.Tick"));
  // A null request works here only because this lambda ignores its argument. Tock adds 10 and Tick
  // 1, so a total of 10 shows that Tock alone ran.
  r.Get("Game.Tock")(nullptr);
  EXPECT_EQ(plain, 10);
  EXPECT_FALSE(r.Get("Room.Nothing"));
  r.Remove("Game", "Tick");
  EXPECT_FALSE(r.Get("Game.Tick"));
  EXPECT_TRUE(r.Get("Game.Tock"));
  // Given a module name alone, Remove takes away the methods registered through the handler
  // object.
  r.Remove("Room");
  EXPECT_FALSE(r.Get("Room.Add"));
  r.RemoveAll();
  EXPECT_TRUE(r.rpcMap.empty());
}

// Peer.Call makes the peer call an action back on the client that asked and return the outcome as
// the answer. The client therefore has to serve an incoming call while its own request is still
// waiting.
TEST_F(WsTest, CallsFromThePeerReachTheRouter) {
  auto& peer = StartPeer();
  WsClient* a = Client(peer.url());
  WsClient* b = Client(peer.url());
  RoomHandler ha, hb;
  // The routers hold pointers to ha and hb, so the clients must be destroyed before the handlers;
  // declaring this after them ensures it.
  ws_test::ClientsGone gone;
  a->Router.Register("Room", &ha);
  b->Router.Register("Room", &hb);
  a->Router.Register("Game", &ha);
  a->Connect();
  b->Connect();
  ASSERT_TRUE(Connected(a) && Connected(b));

  Answer &sum = NewAnswer(), &unknown = NewAnswer(), &broken = NewAnswer();
  Answer &pushed = NewAnswer(), &joinA = NewAnswer(), &joinB = NewAnswer();
  a->Req("Peer.Call", Obj(R"({"A":"Game.Add","P":{"a":2,"b":40}})"), Into(sum));
  a->Req("Peer.Call", Obj(R"({"A":"Game.Missing","P":{}})"), Into(unknown));
  a->Req("Peer.Call", Obj(R"({"A":"Game.Boom"})"), Into(broken));
  a->Req("Peer.Push", Obj(R"({"A":"Game.Missing","P":{"x":1}})"), Into(pushed));
  a->Req("Room.Join", Obj(R"({"room":"lobby"})"), Into(joinA));
  // Client b joins only after a has joined, which fixes the member counts: a hears 1 and then 2, b
  // hears only 2. As requests go out one at a time, this answer also means the four before it are
  // done.
  ASSERT_TRUE(Pump([&] { return joinA.calls == 1; }));
  b->Req("Room.Join", Obj(R"({"room":"lobby"})"), Into(joinB));
  // The join notices are separate frames from the answer, so all three are waited for as well.
  ASSERT_TRUE(Pump([&] { return joinB.calls == 1 && ha.joined.size() == 2 && hb.joined.size() == 1; }));

  EXPECT_EQ(sum.ret, R"({"sum":42})") << "answered once, by the first RetSuccess";
  EXPECT_EQ(unknown.error, "RPC请求不支持");
  // The refusal came back over a working connection, so it is an error of the call and not a
  // network error.
  EXPECT_FALSE(unknown.netErr);
  EXPECT_TRUE(log.Contains("[WS] << Game.Missing P:{} -> E:RPC请求不支持 R:"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RPC处理发生异常"));
  EXPECT_TRUE(log.Contains("handler broke"));
  EXPECT_EQ(broken.error, "RPC处理发生异常") << "a failing handler still answers";
  EXPECT_TRUE(!pushed.error) << "an unknown push is dropped quietly";
  EXPECT_TRUE(log.Contains(R"([WS] << Game.Missing P:{"x":1})"));
  EXPECT_EQ(joinB.ret.find(R"("members":2)") != std::string::npos, true) << joinB.ret;
  EXPECT_EQ(ha.joined, (std::vector<int>{1, 2})) << "every member hears of every join";
  EXPECT_EQ(hb.joined, (std::vector<int>{2}));
  EXPECT_TRUE(a->IsConnected() && b->IsConnected());
}

// Peer.Raw makes the peer send the given text as a frame of its own. The four texts are broken
// JSON, JSON that is not an object, a response whose ID is not a number, and an unknown frame
// type. The echo after each shows that the queue and the connection still work.
TEST_F(WsTest, BadFramesAreLoggedAndTheConnectionStays) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  c->Connect();
  ASSERT_TRUE(Connected(c));
  for (const char* raw : {"{not json", "[1,2]", R"({"T":"Resp","ID":"x"})", R"({"T":"Weird"})"}) {
    log.Clear();
    Answer &a = NewAnswer();
    auto p = std::make_shared<game::JObject>();
    p->Set("text", game::JToken::Create(raw));
    c->Req("Peer.Raw", p, Into(a));
    ASSERT_TRUE(Pump([&] { return a.calls == 1; })) << raw;
    Answer &after = NewAnswer();
    c->Req("Echo.Say", Obj(R"({"ok":1})"), Into(after));
    ASSERT_TRUE(Pump([&] { return after.calls == 1; })) << raw;
    EXPECT_EQ(after.ret, R"({"ok":1})") << raw;
  }
  EXPECT_TRUE(c->IsConnected());
  // Drops the lines from the loop, so the message awaited below can only come from this push.
  log.Clear();
  auto p = std::make_shared<game::JObject>();
  p->Set("text", game::JToken::Create("{not json"));
  c->Push("Peer.Raw", p);
  ASSERT_TRUE(Pump([&] { return log.Contains(engine::LogLevel::Error, "[WS] 收到数据格式异常：{not json"); }));
}

// Both ends need the same key and IV, and the client's must be set before Connect, which checks
// the key.
TEST_F(WsTest, EncryptedFramesBothWays) {
  server::ws::RpcPeerOptions o;
  o.encryptKey = "0123456789abcdef";
  o.encryptIV = "fedcba9876543210";
  auto& peer = StartPeer(o);
  WsClient* c = Client(peer.url());
  c->EncryptKey = o.encryptKey;
  c->EncryptIV = o.encryptIV;
  c->Connect();
  ASSERT_TRUE(Connected(c));
  Answer &a = NewAnswer();
  c->Req("Echo.Say", Obj(R"({"text":"chào 你好"})"), Into(a));
  ASSERT_TRUE(Pump([&] { return a.calls == 1; }));
  EXPECT_EQ(a.ret, R"({"text":"ch\u00E0o \u4F60\u597D"})") << "the text went through intact";

  // A client without the key reads the peer's frames as garbage and its own are dropped there.
  WsClient* plain = Client(peer.url());
  plain->Connect();
  ASSERT_TRUE(Connected(plain));
  Answer &lost = NewAnswer();
  plain->Req("Echo.Say", Obj("{}"), Into(lost));
  ASSERT_TRUE(Pump([&] { return log.Contains(engine::LogLevel::Error, "[WS] 收到数据格式异常："); }));
  ASSERT_TRUE(Pump([&] { return PeerLogged("not Base64 of an AES-encrypted frame"); }));
  // The clock has not moved, so the request has not timed out either; it is simply still waiting.
  EXPECT_EQ(lost.calls, 0);
  EXPECT_TRUE(plain->IsConnected());

  // A 5-byte key is refused within Connect, which disables the client just as a bad address does.
  WsClient* badKey = Client(peer.url());
  badKey->EncryptKey = "short";
  badKey->EncryptIV = o.encryptIV;
  badKey->Connect();
  EXPECT_FALSE(badKey->enabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[WS] the AES key must be"));
}

TEST_F(WsTest, PingIsMeasuredOnTheClock) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  c->Connect();
  ASSERT_TRUE(Connected(c));
  h.Step(1.f);  // a ping leaves
  EXPECT_DOUBLE_EQ(c->lastPing, 1.0);
  // Real time passes so that the pong can arrive, but no frame runs and the clock stays at 1.0.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its pong waits in the queue
  // The pong is handled in this frame, at 1.05 s on the clock. The result is 1.05 - 1.0 = 50 ms,
  // and the 500 ms of real waiting do not count.
  h.Step(0.05f);
  EXPECT_EQ(c->Ping, 50);
}

TEST_F(WsTest, KillNoticeClosesAndReconnects) {
  auto& peer = StartPeer();
  WsClient* c = Client(peer.url());
  std::string reason;
  int closed = 0, connected = 0;
  ws_test::ClientsGone gone;
  c->OnServerKill = [&](const std::string& r) { reason = r; };
  c->OnClosed = [&] { ++closed; };
  c->OnConnected = [&] { ++connected; };
  c->Connect();
  ASSERT_TRUE(Connected(c));
  peer.Kill("maintenance");
  ASSERT_TRUE(Pump([&] { return closed == 1; }));
  EXPECT_EQ(reason, "maintenance");
  EXPECT_TRUE(log.Contains("服务器要求断开连接：maintenance"));
  EXPECT_TRUE(log.Contains("[WS] 连接已断开"));
  EXPECT_TRUE(c->reconnectScheduled());
  // The reconnect delay is one second: at 0.9 s nothing has happened yet, and 0.2 s more passes
  // the mark.
  h.Step(0.9f);
  EXPECT_FALSE(c->IsConnected());
  h.Step(0.2f);
  ASSERT_TRUE(Pump([&] { return connected == 2; }));

  // A close asked for by the game does not reconnect.
  c->Close();
  // Checked without pumping, so OnClosed has to run inside Close.
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(c->reconnectScheduled());
  // Twice the reconnect delay, enough for a wrongly scheduled attempt to show.
  h.Step(2.f);
  EXPECT_FALSE(c->IsConnected());
}

TEST_F(WsTest, SilentConnectionIsDroppedAndReconnects) {
  server::ws::RpcPeerOptions o;
  o.pingInterval = 0;  // the peer says nothing unless asked
  auto& peer = StartPeer(o);
  WsClient* c = Client(peer.url());
  // With the client's pings off as well, no frame arrives that was not asked for, so the test
  // decides when the silence starts.
  c->AutoPing = false;
  c->Connect();
  ASSERT_TRUE(Connected(c));
  h.Step(40.f);
  EXPECT_TRUE(c->IsConnected()) << "no frame received yet: nothing to time out from";
  Answer &a = NewAnswer();
  // The answer is the first frame received, at 40 s on the clock, and starts the silence count. At
  // 69 s the connection still holds; at 70 s, after exactly 30 s of silence, it is dropped.
  c->Req("Echo.Say", Obj("{}"), Into(a));
  ASSERT_TRUE(Pump([&] { return a.calls == 1; }));
  h.Step(29.f);
  EXPECT_TRUE(c->IsConnected());
  h.Step(1.f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[WS] 心跳超时，连接断开"));
  EXPECT_FALSE(c->IsConnected());
  EXPECT_TRUE(c->reconnectScheduled()) << "a silent connection is lost like any other";
  h.Step(1.f);
  ASSERT_TRUE(Connected(c));
}

// A failed attempt is normally retried after one second, but the thirtieth failure brings a longer
// wait.
TEST_F(WsTest, ThirtiethFailureWaitsThirtySeconds) {
  uint16_t port = ws_test::FreePort();
  WsClient* c = Client("ws://127.0.0.1:" + std::to_string(port) + "/ws");
  c->WriteLog = false;
  c->Connect();
  for (int attempt = 1; attempt <= 30; ++attempt) {
    // The clock stands still here, so only the refusal of the current attempt is awaited and the
    // next one cannot start.
    ASSERT_TRUE(Pump([&] { return c->reconnectScheduled(); })) << attempt;
    ASSERT_EQ(c->connTry, attempt);
    // For attempts 1 to 29 one second starts the next attempt. After the thirtieth, 29.9 s must
    // not; the 0.2 s stepped later makes 30.1 s and starts attempt 31.
    h.Step(attempt < 30 ? 1.f : 29.9f);
  }
  EXPECT_EQ(c->connTry, 30) << "after the thirtieth failure the next attempt waits 30 s";
  EXPECT_TRUE(c->reconnectScheduled());
  // The peer comes up meanwhile; the next attempt succeeds and resets the count.
  server::ws::RpcPeerOptions o;
  o.port = port;
  StartPeer(o);
  h.Step(0.2f);
  EXPECT_EQ(c->connTry, 31);
  ASSERT_TRUE(Connected(c));
  EXPECT_EQ(c->connTry, 0);

  // Disabling cancels a pending reconnect and resets the count.
  peers.clear();
  ASSERT_TRUE(Pump([&] { return c->reconnectScheduled(); }));
  c->SetEnabled(false);
  EXPECT_FALSE(c->reconnectScheduled());
  EXPECT_EQ(c->connTry, 0);
}

// Only the call already sent is lost with the connection, since its answer can no longer come.
// Calls that never left keep their place and go out after the reconnect.
TEST_F(WsTest, QueuedCallsSurviveALostConnection) {
  uint16_t port = ws_test::FreePort();
  server::ws::RpcPeerOptions o;
  // A fixed port lets the second peer take over the address the client already has.
  o.port = port;
  StartPeer(o);
  WsClient* c = Client(peers.back()->url());
  c->Connect();
  ASSERT_TRUE(Connected(c));
  Answer &awaited = NewAnswer(), &queued = NewAnswer();
  c->Req("Clock.After", Obj(R"({"ms":5000})"), Into(awaited));
  c->Req("Echo.Say", Obj(R"({"q":1})"), Into(queued));
  c->Push("Echo.Say", Obj(R"({"q":2})"));
  peers.clear();  // the peer goes away without a closing handshake
  ASSERT_TRUE(Pump([&] { return awaited.calls == 1; }));
  EXPECT_EQ(awaited.error, WsClient::ERR_OFFLINE);
  EXPECT_TRUE(awaited.netErr);
  EXPECT_EQ(queued.calls, 0);
  EXPECT_EQ(c->queuedCount(), 2u) << "queued calls stay queued";
  auto& back = StartPeer(o);
  h.Step(1.f);
  ASSERT_TRUE(Pump([&] { return queued.calls == 1; })) << "they leave once the connection is back";
  EXPECT_EQ(queued.ret, R"({"q":1})");
  // The new peer sees just the queued request and the push; the failed Clock.After is not sent
  // again.
  EXPECT_TRUE(Pump([&] { return back.callCount() == 2; }));
  EXPECT_EQ(c->queuedCount(), 0u);
}

}  // namespace
