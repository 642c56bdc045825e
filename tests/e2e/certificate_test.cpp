// HTTPS against aerodrome-services with a throw-away certificate authority made by openssl: the
// transport accepts the certificate only for the name it was issued to and only from a trusted CA.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/http/http_client.h"
#include "services_process.h"

namespace {

using e2e::ServicesProcess;
using e2e::TempDir;

// Starts the service over TLS with a certificate signed by a CA made on the spot, then fetches the
// same path four times with one client, changing only the host name or the CA file. An error text
// that begins with HTTP means the handshake passed and a reply came; another non-empty text means
// the transport gave up earlier. Fetch sees each transfer to its end, or to a deadline, before the
// next one starts.
int Sh(const std::string& cmd) { return std::system(cmd.c_str()); }

std::shared_ptr<platform::HttpTransfer> Fetch(platform::HttpClient& c, const std::string& url, const std::string& ca) {
  platform::HttpOptions o;
  o.caFile = ca;
  o.timeoutSeconds = 10;
  auto t = c.Get(url, o);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Poll runs on the test's own thread. The 15 s bound lies above the transfer's own 10 s timeout,
  // so a timeout can still be reported as an error, and the loop ends even if done() never turns
  // true.
  while (!t->done() && std::chrono::steady_clock::now() < until) {
    c.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return t;
}

TEST(CertificateTest, OnlyAMatchingCertificateFromATrustedAuthorityIsAccepted) {
  TempDir d("tls");
  // The quotes keep a space in the temporary path from splitting the argument of cd; the path
  // itself must hold no single quote.
  std::string q = "'";
  q.append(d.path().string()).append("'");
  // A CA, and a server certificate it signs for the name "localhost" only.
  ASSERT_EQ(Sh("cd " + q + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Aerodrome test CA'"
               " -keyout ca.key -out ca.pem 2>/dev/null >/dev/null"), 0);
  ASSERT_EQ(Sh("cd " + q + " && openssl req -newkey rsa:2048 -nodes -subj '/CN=localhost' -keyout server.key"
               " -out server.csr 2>/dev/null >/dev/null && printf 'subjectAltName=DNS:localhost\\n' > ext.cnf &&"
               " openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
               " -extfile ext.cnf -out server.pem 2>/dev/null >/dev/null"), 0);
  // A second CA that signed nothing of ours.
  ASSERT_EQ(Sh("cd " + q + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Other CA'"
               " -keyout other.key -out other.pem 2>/dev/null >/dev/null"), 0);

  ServicesProcess s(d / "root", d / "services.log",
                    {"--cert", (d / "server.pem").string(), "--key", (d / "server.key").string()});
  ASSERT_EQ(s.base().rfind("https://", 0), 0u) << s.base();
  std::string port = std::to_string(s.port());
  std::string ca = (d / "ca.pem").string();
  platform::HttpClient c;

  auto good = Fetch(c, "https://localhost:" + port + "/api/none", ca);
  EXPECT_EQ(good->error(), "HTTP 404") << "the TLS handshake succeeded and the service answered";
  EXPECT_NE(good->body().find("no such address"), std::string::npos);

  auto wrongName = Fetch(c, "https://127.0.0.1:" + port + "/api/none", ca);
  EXPECT_NE(wrongName->error(), "");
  EXPECT_NE(wrongName->error().find("HTTP"), 0u) << "refused before any reply: " << wrongName->error();
  EXPECT_TRUE(wrongName->body().empty());

  auto untrusted = Fetch(c, "https://localhost:" + port + "/api/none", (d / "other.pem").string());
  EXPECT_NE(untrusted->error(), "");
  EXPECT_NE(untrusted->error().find("HTTP"), 0u) << untrusted->error();

  auto systemTrust = Fetch(c, "https://localhost:" + port + "/api/none", "");
  EXPECT_NE(systemTrust->error(), "");
  EXPECT_NE(systemTrust->error().find("HTTP"), 0u) << systemTrust->error();
  EXPECT_EQ(s.Stop(), 0);
}

}  // namespace
