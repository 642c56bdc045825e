/*
 * Writes the routes' JSON replies and reads their JSON form fields; when FormObject returns
 * nothing, the 400 reply is already in `res`, so the handler only has to return.
 */
#include "server/core/service_host.h"

#include <utility>

#include "platform/json/json_exception.h"
#include "platform/json/json_writer.h"

namespace server {

void ReplyError(httplib::Response& res, int status, const std::string& message) {
  // The writer escapes the message, which may hold quotes, such as those FormObject puts round a
  // field name.
  platform::JsonWriter w;
  w.WriteObjectStart();
  w.WritePropertyName("E");
  w.Write(message);
  w.WriteObjectEnd();
  res.status = status;
  res.set_content(w.ToString(), "application/json");
}

void ReplyJson(httplib::Response& res, const std::string& json) {
  res.status = 200;
  res.set_content(json, "application/json");
}

std::optional<Json> FormObject(const httplib::Request& req, httplib::Response& res, const std::string& field) {
  if (!req.has_param(field)) {
    ReplyError(res, 400, "the form field \"" + field + "\" is missing");
    return std::nullopt;
  }
  Json value;
  try {
    value = ParseJson(req.get_param_value(field));
  } catch (const platform::JsonException& e) {
    ReplyError(res, 400, "\"" + field + "\" is not JSON: " + e.what());
    return std::nullopt;
  }
  // Valid JSON can still be the wrong kind: `[1]` parses but is refused here, so callers can count
  // on an object.
  if (!value.IsObject()) {
    ReplyError(res, 400, "\"" + field + "\" must be a JSON object");
    return std::nullopt;
  }
  return value;
}

void PostForm(HttpServer& server, const std::string& pattern, HttpServer::Handler handler) {
  server.PostForm(pattern, std::move(handler));
}

}  // namespace server
