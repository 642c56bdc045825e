// The game service: the game's usage reports and the configuration it hands back.
//
//   POST /api        form fields "A" (the API name) and "P" (its JSON argument); replies {"P": payload}
//                    or {"E": "error text"}:
//     Client.Report     {"logs": [records], "time", and with an "open" record "appId", "pkgType",
//                       "pkgVersion", "udid", "info"}  ->  {"hbTime": int, "config": {...}, "feedbackKey"}
//     Client.Alive      {"sessionId"}  ->  true
//     Feedback.RedPoint {"appId", "udid", "uid"}  ->  whether a reply to this device's feedback is unread
//   GET  /feedback?appId=&udid=&uid=&key=   the feedback page: a form to write a message, and with the
//                                           device's key its messages and our replies (it changes nothing)
//   POST /feedback                     form fields "appId", "udid", "uid", "key", "message"
//   POST /feedback/read                "udid", "key": the page has shown the replies (the red point goes out)
//
// <root>/game/config.json holds {"hbTime": seconds, "config": {...}}: the heartbeat interval and the
// configuration object every report answer carries. It is written with defaults when absent and read
// at every report, so a developer can change it while the service runs.
#pragma once

#include "server/core/http_server.h"
#include "server/core/service_options.h"

namespace server::game {

void Mount(HttpServer& server, const ServiceOptions& options);

}  // namespace server::game
