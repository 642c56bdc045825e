// aerodrome-ws-peer: the WebSocket RPC peer on its own.
//
//   aerodrome-ws-peer [--host IP] [--port N] [--path /ws] [--cert FILE --key FILE] [--ping SECONDS]
//
// The AES key and IV come from the environment (AERO_WS_AES_KEY, AERO_WS_AES_IV), not the command
// line, so they do not show in the process list. Prints "listening <url>" once serving; then reads
// commands from stdin, one a line: "kill <reason>" sends the kill notice to every client, "quit"
// (or the end of input) stops.
#include <cstdlib>
#include <iostream>
#include <string>

#include "server/ws/rpc_peer.h"

namespace {

int Usage(const std::string& error) {
  std::cerr << "aerodrome-ws-peer: " << error << "\n"
            << "usage: aerodrome-ws-peer [--host IP] [--port N] [--path /ws] [--cert FILE --key FILE] "
               "[--ping SECONDS]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  server::ws::RpcPeerOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Usage("missing value for " + a);
    std::string v = argv[++i];
    try {
      if (a == "--host") {
        o.host = v;
      } else if (a == "--port") {
        int port = std::stoi(v);
        if (port < 0 || port > 65535) return Usage("bad port " + v);
        o.port = static_cast<uint16_t>(port);
      } else if (a == "--path") {
        o.path = v;
      } else if (a == "--cert") {
        o.certFile = v;
      } else if (a == "--key") {
        o.keyFile = v;
      } else if (a == "--ping") {
        o.pingInterval = std::stod(v);
      } else {
        return Usage("unknown option " + a);
      }
    } catch (const std::exception&) {
      return Usage("bad value for " + a + ": " + v);
    }
  }
  if (const char* k = std::getenv("AERO_WS_AES_KEY")) o.encryptKey = k;
  if (const char* iv = std::getenv("AERO_WS_AES_IV")) o.encryptIV = iv;
  server::ws::RpcPeer peer(o);
  std::string error;
  if (!peer.Start(&error)) {
    std::cerr << "aerodrome-ws-peer: " << error << "\n";
    return 1;
  }
  std::cout << "listening " << peer.url() << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "quit") break;
    if (line.rfind("kill", 0) == 0) peer.Kill(line.size() > 5 ? line.substr(5) : std::string());
  }
  peer.Stop();
  return 0;
}
