// aerodrome-services: the local publisher services the game talks to in development and tests. This
// file only parses the options, starts the services and stops them on SIGINT/SIGTERM; each service
// is a module under server/ (see server/README.md for the mounting API).
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/core/http_server.h"
#include "server/core/service_log.h"
#include "server/core/service_options.h"
#include "server/account/account_service.h"
#include "server/game/game_service.h"
#include "server/update/update_service.h"
#include "server/ws/rpc_peer.h"

namespace {

// HTTP modules: each mounts its routes on the one server.
struct HttpModule {
  const char* name;
  void (*mount)(server::HttpServer&, const server::ServiceOptions&);
};
// A new service needs just one more row here: main mounts the rows in this order, on the one
// server, and logs each name.
const HttpModule kHttpModules[] = {
    {"update", &server::update::Mount},
    {"game", &server::game::Mount},
    {"account", &server::account::Mount},
};

constexpr const char* kUsage =
    "usage: aerodrome-services [--root DIR] [--port N] [--ws-port N] [--host ADDR] [--url URL]\n"
    "                          [--cert FILE --key FILE]\n"
    "\n"
    "  --root DIR    data root (default $XDG_DATA_HOME/aerodrome-services)\n"
    "  --port N      port to listen on (default 8600; 0 picks a free one)\n"
    "  --ws-port N   port of the WebSocket RPC peer (default: the HTTP port + 1; 0 picks a free one;\n"
    "                AERO_WS_AES_KEY and AERO_WS_AES_IV in the environment encrypt its frames)\n"
    "  --host ADDR   address to bind (default 127.0.0.1)\n"
    "  --url URL     how clients reach the services, for the download addresses they are handed\n"
    "                (default: the scheme, address and port listened on; a wildcard address as loopback)\n"
    "  --cert FILE   TLS certificate chain (PEM); with --key the services speak https\n"
    "  --key FILE    TLS private key (PEM)\n"
    "  --help        this text\n";

struct Args {
  std::filesystem::path root;
  std::string host = "127.0.0.1";
  std::string url;
  int port = 8600;
  int wsPort = -1;  // -1: the HTTP port + 1
  std::string cert, key;
};

// An environment variable set to an empty string counts as unset. With neither variable usable the
// result is relative to the working directory.
std::filesystem::path DefaultRoot() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "aerodrome-services";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local/share/aerodrome-services";
  return "aerodrome-services";
}

// Empty on success, else the error.
std::string Parse(const std::vector<std::string>& a, Args& out, bool& help) {
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& k = a[i];
    if (k == "--help" || k == "-h") {
      help = true;
      continue;
    }
    if (k != "--root" && k != "--port" && k != "--ws-port" && k != "--host" && k != "--url" && k != "--cert" &&
        k != "--key")
      return "unknown option " + k;
    if (i + 1 >= a.size() || a[i + 1].rfind("--", 0) == 0) return k + " needs a value";
    const std::string& v = a[++i];
    if (k == "--root") out.root = v;
    else if (k == "--host") out.host = v;
    else if (k == "--url") out.url = v;
    else if (k == "--cert") out.cert = v;
    else if (k == "--key") out.key = v;
    else {
      char* end = nullptr;
      long p = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || p < 0 || p > 65535) return k + " needs a number from 0 to 65535";
      (k == "--port" ? out.port : out.wsPort) = static_cast<int>(p);
    }
  }
  if (out.cert.empty() != out.key.empty()) return "--cert and --key go together";
  if (!out.url.empty()) {
    bool scheme = out.url.rfind("http://", 0) == 0 || out.url.rfind("https://", 0) == 0;
    bool plain = out.url.find_first_of(" \t\r\n\"'<>\\?#") == std::string::npos;
    if (!scheme || !plain || out.url.size() > 512)
      return "--url needs an address like https://host:port/path (no query, no blanks)";
    while (out.url.back() == '/') out.url.pop_back();
  }
  if (out.root.empty()) out.root = DefaultRoot();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  bool help = false;
  if (std::string e = Parse(std::vector<std::string>(argv + 1, argv + argc), args, help); !e.empty()) {
    std::fprintf(stderr, "aerodrome-services: %s\n\n%s", e.c_str(), kUsage);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::error_code ec;
  std::filesystem::create_directories(args.root, ec);
  if (ec) {
    std::fprintf(stderr, "aerodrome-services: cannot create the data root %s: %s\n", args.root.c_str(),
                 ec.message().c_str());
    return 1;
  }

  // SIGINT and SIGTERM are taken by a thread of their own, which stops the server cleanly.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::ServiceLog log;
  auto http = std::make_unique<server::HttpServer>(log, server::HttpLimitsFromEnvironment());
  if (std::string error; !args.cert.empty() && !http->UseTls(args.cert, args.key, &error)) {
    std::fprintf(stderr, "aerodrome-services: %s\n", error.c_str());
    return 1;
  }

  server::ServiceOptions options;
  options.root = std::filesystem::absolute(args.root);
  options.host = args.host;
  options.scheme = args.cert.empty() ? "http" : "https";
  options.log = &log;

  int port = http->Listen(args.host, args.port, nullptr);
  if (port <= 0) {
    std::fprintf(stderr, "aerodrome-services: cannot listen on %s:%d\n", args.host.c_str(), args.port);
    return 1;
  }
  options.port = port;
  // An IPv6 address goes in brackets, as a URL writes it; a wildcard address is reached as loopback.
  std::string urlHost = args.host == "0.0.0.0" ? "127.0.0.1" : args.host == "::" ? "::1" : args.host;
  if (urlHost.find(':') != std::string::npos) urlHost = "[" + urlHost + "]";
  options.baseUrl = args.url.empty() ? options.scheme + "://" + urlHost + ":" + std::to_string(port) : args.url;
  // A module that cannot open its data (a damaged database, a folder where a file should be, a full
  // disk) stops the program with what went wrong, as a bad option or an unusable root does.
  for (const auto& m : kHttpModules) {
    try {
      m.mount(*http, options);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "aerodrome-services: the %s service cannot start: %s\n", m.name, e.what());
      return 1;
    }
    log.Info(std::string("mounted ") + m.name);
  }

  // The WebSocket RPC peer beside the HTTP services: the HTTP port + 1 unless told otherwise.
  server::ws::RpcPeerOptions wsOptions;
  wsOptions.host = args.host;
  int wsPort = args.wsPort >= 0 ? args.wsPort : (args.port == 0 ? 0 : port + 1);
  if (wsPort > 65535) wsPort = 0;
  wsOptions.port = static_cast<uint16_t>(wsPort);
  wsOptions.certFile = args.cert;
  wsOptions.keyFile = args.key;
  if (const char* k = std::getenv("AERO_WS_AES_KEY")) wsOptions.encryptKey = k;
  if (const char* iv = std::getenv("AERO_WS_AES_IV")) wsOptions.encryptIV = iv;
  wsOptions.log = [&log](const std::string& line) { log.Info("[ws] " + line); };
  server::ws::RpcPeer wsPeer(wsOptions);
  if (std::string wsError; !wsPeer.Start(&wsError)) {
    std::fprintf(stderr, "aerodrome-services: the WebSocket RPC peer: %s\n", wsError.c_str());
    return 1;
  }
  log.Info("WebSocket RPC peer on " + wsPeer.url());

  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    if (sig != 0) log.Info("stopping");
    http->Stop();
  });
  // The address on stdout, for scripts and tests that asked for a free port.
  std::printf("aerodrome-services listening on %s://%s:%d (data root %s)\n", options.scheme.c_str(),
              urlHost.c_str(), port, options.root.c_str());
  std::fflush(stdout);
  bool ok = http->Run();
  if (!ok) log.Error("the server stopped with an error");
  // Wake the waiter when the server ended on its own.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  wsPeer.Stop();
  log.Info("stopped");
  return ok ? 0 : 1;
}
