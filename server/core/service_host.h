// The HTTP side of the services program: one cpp-httplib server (TLS when given a certificate and
// key) that every HTTP module mounts its routes on, with the house rules applied once for all:
// a log line per request (method, path without its query, status, reply size, client address),
// bodies above kMaxBodyBytes refused, and every failure answered as a JSON object {"E": "..."}.
#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "server/core/service_json.h"
#include "server/core/service_options.h"

namespace server {

inline constexpr size_t kMaxBodyBytes = 1 << 20;
// Each open connection holds a thread of the server's pool (the library's design): the pool keeps a
// few and grows to as many connections as are open, up to kMaxWorkers; past that they wait in turn.
inline constexpr size_t kMinWorkers = 8;
inline constexpr size_t kMaxWorkers = 1024;

// A plain server, or a TLS one when both files are given. Null with `error` set when the
// certificate or key cannot be loaded.
std::unique_ptr<httplib::Server> MakeHttpServer(const std::string& certFile, const std::string& keyFile,
                                                std::string* error);

// Gives the server's listening socket on `port` (bound, not yet serving) the system's longest queue
// of waiting connections in place of the library's five; false when it is not found.
bool WidenListenBacklog(int port);

// Request log, error replies, exception guard and body limit.
void ApplyHouseRules(httplib::Server& server, ServiceLog& log);

// Adds a POST route whose form fields (application/x-www-form-urlencoded) the handler reads with
// has_param/get_param_value, as with Server::Post. The library parses forms of at most 8 KiB by
// itself and refuses larger ones; this reads the body and its fields up to kMaxBodyBytes instead.
// Every POST route of the services goes through it, so the one body limit holds everywhere.
void PostForm(httplib::Server& server, const std::string& pattern, httplib::Server::Handler handler);

// Answers `status` with {"E": message}.
void ReplyError(httplib::Response& res, int status, const std::string& message);
// Answers 200 with a JSON text.
void ReplyJson(httplib::Response& res, const std::string& json);

// The JSON object in a form field of the request (the "P" of the game and update APIs). A field
// that is missing, is not JSON or holds no object is answered 400 with what is wrong: nothing then.
std::optional<Json> FormObject(const httplib::Request& req, httplib::Response& res, const std::string& field);

}  // namespace server
