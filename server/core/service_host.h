// What the services' modules share for their routes: the one HTTP server (server/core/http_server.h)
// they mount on, the form routes, and how a reply is written: JSON, or an error as {"E": "..."}.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/core/http_server.h"
#include "server/core/service_json.h"
#include "server/core/service_options.h"

namespace server {

// Adds a POST route whose form fields (application/x-www-form-urlencoded, up to kMaxBodyBytes) the
// handler reads with has_param/get_param_value. Every POST route of the services goes through it.
void PostForm(HttpServer& server, const std::string& pattern, HttpServer::Handler handler);

// Answers `status` with {"E": message}.
void ReplyError(httplib::Response& res, int status, const std::string& message);
// Answers 200 with a JSON text.
void ReplyJson(httplib::Response& res, const std::string& json);

// The JSON object in a form field of the request (the "P" of the game and update APIs). A field
// that is missing, is not JSON or holds no object is answered 400 with what is wrong: nothing then.
std::optional<Json> FormObject(const httplib::Request& req, httplib::Response& res, const std::string& field);

}  // namespace server
