// WebSocket client connections (RFC 6455 text frames) over Boost.Beast, "ws://" and "wss://".
//
// Every connection of the process runs on one shared I/O thread, started with the first connection.
// The handlers are called on that thread, one at a time and in order: onOpen once the handshake is
// done, onMessage for each text frame, and onClosed exactly once after Open() (a failed connection
// attempt, a close by either side, a network error). Send and Close may be called from any thread.
//
//   auto c = platform::WsConnection::Create("wss://host/ws", {}, {onOpen, onMessage, onClosed});
//   c->Open();  ... c->Send("{\"T\":\"Ping\",\"P\":1}"); ... c->Close();
//
// "wss://" checks the server's certificate against the system's trusted certificates (plus
// WsConnectOptions::caFile when given) and the host name against the certificate.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct WsAddress {
  bool secure = false;  // wss
  std::string host;     // without brackets for IPv6 literals
  std::string port;     // "80"/"443" when the address names none
  std::string target;   // path and query, "/" at least
};

// Reads "ws://host[:port][/path][?query]" or the same with "wss://" (scheme letters in any case).
// Anything else (another scheme, no host, a bad port, a fragment, user info, blanks or control
// characters) gives nullopt.
std::optional<WsAddress> ParseWsUrl(std::string_view url);

struct WsConnectOptions {
  // Extra trusted certificates (PEM file) for wss, beside the system's; empty: the system's only.
  std::string caFile;
  // Connecting (name lookup, TCP, TLS, the WebSocket handshake) and the closing handshake must end
  // within this time.
  double handshakeTimeoutSeconds = 10;
  // A larger incoming message ends the connection.
  size_t maxMessageBytes = 16 * 1024 * 1024;
};

class WsConnection {
 public:
  struct Handlers {
    std::function<void()> onOpen;
    std::function<void(std::string text)> onMessage;
    // Why the connection ended: "closed" after a normal close, else the transport's error text.
    std::function<void(std::string reason)> onClosed;
  };

  // A connection for `url` (see ParseWsUrl); nullptr when the address is not one.
  static std::shared_ptr<WsConnection> Create(const std::string& url, const WsConnectOptions& options,
                                              Handlers handlers);
  virtual ~WsConnection() = default;

  // Starts connecting (once; later calls do nothing).
  virtual void Open() = 0;
  // Queues a text frame; frames leave in the order given. Dropped unless the connection is open.
  virtual void Send(std::string text) = 0;
  // Ends the connection: the closing handshake when open, else the attempt is abandoned. onClosed
  // follows (unless it already ran).
  virtual void Close() = 0;
  // True from the end of the handshake until the connection ends (or Close is called).
  virtual bool IsOpen() const = 0;
};

}  // namespace platform
