// wss with a throw-away certificate authority, and calls flowing while the peer is killed and
// started again.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "ws_fixture.h"

namespace {

using game::RPCResp;
using game::WsClient;
using ws_test::Obj;
using ws_test::WsTest;

// A certificate authority and a server certificate for "localhost" made with the openssl command.
class TestCertificates {
 public:
  // Runs the openssl commands in a new temporary directory. The steps are joined with &&, so the
  // first failure ends the script and ok() reports false.
  TestCertificates() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "aero_ws_tls_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so tmpl holds the real directory name
    // afterwards.
    dir_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    std::string d = "'" + dir_ + "'";
    // The -nodes option leaves the private keys unencrypted, so no command stops to ask for a
    // passphrase.
    std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The first certificate signs itself and then signs the server's. The extension file names
    // only localhost, with no entry for an IP address, which is why the same server is refused
    // later under 127.0.0.1.
    std::string script =
        "cd " + d + " && " +
        "openssl req -x509 " + ec + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Aerodrome test CA' && " +
        "openssl req " + ec + " -keyout server.key -out server.csr -subj '/CN=localhost' && " +
        "printf 'subjectAltName=DNS:localhost\\nbasicConstraints=CA:FALSE\\n' > ext.cnf && " +
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
        "-extfile ext.cnf -out server.pem";
    // The parentheses make the redirection cover the whole script and not just its last command.
    ok_ = std::system(("(" + script + ") > /dev/null 2>&1").c_str()) == 0;
  }
  ~TestCertificates() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code e;
    std::filesystem::remove_all(dir_, e);
  }
  bool ok() const { return ok_; }
  std::string operator/(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
  bool ok_ = false;
};

TEST_F(WsTest, SecureConnectionChecksCertificateAndName) {
  TestCertificates certs;
  ASSERT_TRUE(certs.ok()) << "openssl could not make the test certificates";
  server::ws::RpcPeerOptions o;
  o.certFile = certs / "server.pem";
  o.keyFile = certs / "server.key";
  auto& peer = StartPeer(o);
  std::string port = std::to_string(peer.port());

  WsClient* trusted = Client("wss://localhost:" + port + "/ws");
  trusted->TlsCaFile = certs / "ca.pem";
  // Without this a lost connection would be opened again, and the final check that it is still
  // open could pass on a second connection.
  trusted->AutoReconnect = false;
  trusted->Connect();
  ASSERT_TRUE(Connected(trusted));
  int answers = 0;
  std::string ret;
  ws_test::ClientsGone gone;
  trusted->Req("Echo.Say", Obj(R"({"over":"tls"})"), [&](RPCResp& r) {
    ++answers;
    ret = r.Ret ? r.Ret->ToString() : "";
  });
  ASSERT_TRUE(Pump([&] { return answers == 1; }));
  EXPECT_EQ(ret, R"({"over":"tls"})");

  struct Refused {
    std::string url;
    std::string ca;
  } refused[] = {
      {"wss://localhost:" + port + "/ws", ""},                      // not signed by anyone we trust
      {"wss://127.0.0.1:" + port + "/ws", certs / "ca.pem"},        // trusted, but for another name
      {"wss://localhost:" + port + "/ws", certs / "missing.pem"},   // the trust file cannot be read
  };
  for (const auto& r : refused) {
    WsClient* c = Client(r.url);
    c->TlsCaFile = r.ca;
    // One attempt is enough: a retry could raise closed above 1 before it is looked at.
    c->AutoReconnect = false;
    int closed = 0;
    c->OnClosed = [&] { ++closed; };
    // The client outlives this round of the loop but closed does not. Clearing the callback in a
    // destructor covers the early return of a failed ASSERT too.
    struct Unhook {
      WsClient* c;
      ~Unhook() { c->OnClosed = nullptr; }
    } unhook{c};
    log.Clear();
    c->Connect();
    ASSERT_TRUE(Pump([&] { return closed == 1; })) << r.url << " " << r.ca;
    EXPECT_FALSE(c->IsConnected());
    EXPECT_TRUE(log.Contains("[WS] 连接失败")) << r.url << " " << r.ca;
  }
  EXPECT_TRUE(trusted->IsConnected());
}

// The peer runs as a separate process and is killed twice, so connections break at arbitrary
// points among the calls.
TEST_F(WsTest, PeerKilledAndRestartedWhileCallsFlow) {
  ws_test::ChildPeer child;
  ASSERT_TRUE(child.Start());
  uint16_t port = child.port();
  WsClient* c = Client(child.url());
  c->WriteLog = false;
  c->Connect();
  ASSERT_TRUE(Connected(c));

  // One request every frame; each must get exactly one answer: its echo, or a local failure.
  constexpr int kCalls = 1500;
  // Maps a call's number to how often its callback ran. The size tells how many calls were
  // answered, and a count above 1 reveals a double answer.
  std::map<int, int> answers;
  int issued = 0, succeeded = 0, failed = 0, wrong = 0, connects = 0;
  ws_test::ClientsGone gone;
  // Set after the first connection is open, so that one is not counted and two restarts give
  // exactly 2.
  c->OnConnected = [&] { ++connects; };  // counts the reconnections
  auto issue = [&] {
    if (issued >= kCalls) return;
    int n = ++issued;
    auto p = std::make_shared<game::JObject>();
    p->Set("n", game::JToken::Create(n));
    // n is captured by value, because issued has moved on by the time the answer comes.
    c->Req("Echo.Say", p, [&, n](RPCResp& r) {
      ++answers[n];
      if (r.Success()) {
        ++succeeded;
        // An echo with another number would mean that answers had been matched to the wrong
        // requests.
        if ((*r.Ret)["n"]->OptInt(0) != n) ++wrong;
      } else {
        ++failed;
        // The peer never refuses an echo, so a failure must be one the client made itself: offline
        // or timed out.
        if (!r.IsNetErr || (*r.Error != WsClient::ERR_OFFLINE && *r.Error != WsClient::ERR_TIMEOUT)) ++wrong;
      }
    });
  };
  auto answered = [&] { return static_cast<int>(answers.size()); };
  // Issues one call per frame until kCalls is reached, then only pumps. Each frame moves the clock
  // 5 ms, so the one-second reconnect delay takes about 200 frames.
  auto step = [&](const std::function<bool()>& until) {
    return Pump(
        [&] {
          issue();
          return until();
        },
        0.005f, 30);
  };

  ASSERT_TRUE(step([&] { return succeeded >= 100; }));
  child.Kill();
  ASSERT_TRUE(step([&] { return failed >= 20; })) << "calls fail at once while the peer is down";
  // The same port as before, since the client keeps trying its old URL.
  ASSERT_TRUE(child.Start(port));
  ASSERT_TRUE(step([&] { return connects == 1 && succeeded >= 300; })) << "the client reconnects by itself";
  child.Kill();
  ASSERT_TRUE(step([&] { return !c->IsConnected(); }));
  ASSERT_TRUE(child.Start(port));
  ASSERT_TRUE(step([&] { return issued == kCalls && answered() == kCalls; }))
      << "nothing hangs: " << answered() << " of " << issued << " answered";
  EXPECT_EQ(connects, 2);

  for (auto& [n, count] : answers) ASSERT_EQ(count, 1) << "call " << n;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(succeeded + failed, kCalls);
  EXPECT_GT(failed, 0);
  EXPECT_EQ(c->awaitingCount(), 0u);
  EXPECT_EQ(c->queuedCount(), 0u);
  ASSERT_TRUE(step([&] { return c->IsConnected(); }));
  EXPECT_EQ(c->connTry, 0);
}

}  // namespace
