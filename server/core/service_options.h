// What the services program hands to each module it mounts.
#pragma once

#include <filesystem>
#include <string>

namespace server {

class ServiceLog;

struct ServiceOptions {
  // The data root (--root): each module keeps its files in its own folder below it ("update/", ...).
  std::filesystem::path root;
  // Where the HTTP server listens and how clients reach it; `scheme` is "https" with --cert/--key.
  std::string host = "127.0.0.1";
  int port = 0;
  std::string scheme = "http";
  // How clients reach the services, for the addresses they are handed (download addresses):
  // --url when given, else scheme://host:port of the listening address (never a request's Host).
  std::string baseUrl;
  // Thread-safe; modules log through it and never log secrets (passwords, tokens, request bodies).
  ServiceLog* log = nullptr;
};

}  // namespace server
