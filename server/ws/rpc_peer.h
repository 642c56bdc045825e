// The real-time server of the local services: a WebSocket RPC endpoint that speaks the game
// client's frame format (plain JSON or Base64 of AES-CBC with zero padding), answers pings and sends
// its own, routes requests to demonstration handlers, calls clients back and can tell them to go.
// The wire format and the handlers are described in server/ws/README.md.
//
//   server::ws::RpcPeer peer({.port = 0});
//   std::string error;
//   if (!peer.Start(&error)) fail(error);
//   connect a client to peer.url();  ...  peer.Kill("maintenance");  ...  peer.Stop();
//
// Every connection runs on the peer's own I/O thread; the public methods may be called from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace server::ws {

struct RpcPeerOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 0;          // 0: a free port, see RpcPeer::port()
  std::string path = "/ws";   // the endpoint; other paths get 404
  // AES key and IV (16/24/32 and 16 bytes): every frame is encrypted when both are set.
  std::string encryptKey, encryptIV;
  // PEM certificate chain and private key: wss when both are set.
  std::string certFile, keyFile;
  double pingInterval = 1;      // seconds between our pings to each client; 0: none
  double silenceTimeout = 30;   // a client that sends nothing for this long is dropped
  double closeTimeout = 10;     // a closing handshake not done after this long loses its socket
  size_t maxMessageBytes = 1 << 20;
  // What may wait to be written to one client (answers, pushes, pings). A client that lets more pile
  // up (it does not read) is sent the kill notice in place of the rest and dropped; see README.md.
  size_t maxQueuedBytes = 4 << 20;
  size_t maxClients = 10000;
  // Where log lines go (from the I/O thread); default: stderr with the prefix "[ws] ".
  std::function<void(const std::string& line)> log;
};

class RpcPeer {
 public:
  explicit RpcPeer(RpcPeerOptions options);
  ~RpcPeer();  // stops
  RpcPeer(const RpcPeer&) = delete;
  RpcPeer& operator=(const RpcPeer&) = delete;

  // Binds and starts serving. False (and the reason in *error) when the address cannot be bound,
  // the certificate or key cannot be read, or the AES key or IV has a wrong length.
  bool Start(std::string* error = nullptr);
  // Stops accepting and drops every connection at once (no closing handshake), as a crash would.
  void Stop();
  bool running() const;

  uint16_t port() const;
  // "ws://host:port/ws" (or "wss://").
  std::string url() const;

  // Sends {"T":"Kill","R":reason} to every client and closes their connections.
  void Kill(const std::string& reason);

  size_t clientCount() const;
  // Requests and pushes received from clients since Start.
  uint64_t callCount() const;
  // Clients dropped since Start because their send queue went over maxQueuedBytes.
  uint64_t slowReaderDrops() const;
  // The most that has waited to be written to any one client since Start, in bytes.
  size_t peakQueuedBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::ws
