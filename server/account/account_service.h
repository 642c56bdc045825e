// The account service. Every reply of the API is {"code": int, "msg": text, "data": {...}}, code 0 on
// success, with "data" {"open_id", "token"} and, for named accounts, "username". A password is never
// sent back: the game keeps the one it sent for the next automatic login; the service keeps only a
// salted hash.
//
//   POST /ucenter/user/login_with_visitor       appid, device, version
//   POST /ucenter/user/login_with_username      username, pwd, appid, device, version
//   POST /ucenter/user/register_with_username   username, pwd, appid, device, version
//   GET  /user/my.html?data={"appid","device","openid","token","username","redirect"}   the user centre
//   POST /user/logout                            token: ends that login
//   GET  /ucenter/user/reset_password.html       the password page; POST: username, old, pwd, pwd2
//
// Names: 6 to 16 letters, digits or "_"; passwords: 6 to 16 of letters, digits and the symbols of
// platform/login_rules.h (the game's dialog checks the same rule). Repeated failed logins
// for a name wait longer and longer before they are heard again. Tokens expire after 30 days.
#pragma once

#include <string>

#include "server/core/http_server.h"
#include "server/core/service_options.h"

namespace server::account {

void Mount(HttpServer& server, const ServiceOptions& options);

}  // namespace server::account
