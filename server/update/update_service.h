// The update service: answers the game's hot-update check from the patch sets under
// <root>/update/ (layout in patch_set.h and server/README.md) and serves their files.
//
//   POST /api/update/check   form field "P": {"version": int, "patchVersion": int, "appId", "pkgType", "udid"}
//   GET  /api/update/file/<versionCode>/<patchVersion>/<name>
#pragma once

#include "server/core/http_server.h"
#include "server/core/service_options.h"

namespace server::update {

void Mount(HttpServer& server, const ServiceOptions& options);

}  // namespace server::update
