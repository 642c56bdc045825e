/*
 * Shows desktop notifications through libnotify, which is loaded at run time instead of linked.
 * The first Show opens the three libraries and binds their functions into one process-wide record;
 * later calls reuse it. The global mutex is held for the whole of Show, so concurrent calls run
 * one after another.
 */
#include "platform/native/notify_service.h"

#include <mutex>

#include "platform/dynamic_library.h"

namespace platform {
namespace {

// The few GLib and libnotify types this needs, by their documented layout.
struct GErrorView {
  uint32_t domain;
  int code;
  char* message;
};
using NotifyInitFn = int (*)(const char* appName);
using NotificationNewFn = void* (*)(const char* summary, const char* body, const char* icon);
using NotificationShowFn = int (*)(void* notification, GErrorView** error);
using ObjectUnrefFn = void (*)(void* object);
using ErrorFreeFn = void (*)(GErrorView* error);

struct LibNotify {
  DynamicLibrary notify, gobject, glib;
  NotifyInitFn init = nullptr;
  NotificationNewFn create = nullptr;
  NotificationShowFn show = nullptr;
  ObjectUnrefFn unref = nullptr;
  ErrorFreeFn errorFree = nullptr;
  bool tried = false, ready = false, initialised = false;
  std::string error;
};

LibNotify& Lib() {
  static LibNotify lib;
  return lib;
}

std::mutex g_mutex;

}  // namespace

bool LibNotifyService::Show(const std::string& title, const std::string& message, std::string& error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  LibNotify& l = Lib();
  if (!l.tried) {
    // Set before the attempt, so a failed load is not repeated; later calls report the kept
    // l.error.
    l.tried = true;
    // The chain stops at the first step that fails, and ready is true only when every function is
    // bound.
    l.ready = l.notify.Open({"libnotify.so.4", "libnotify.so"}, l.error) &&
              l.gobject.Open({"libgobject-2.0.so.0"}, l.error) && l.glib.Open({"libglib-2.0.so.0"}, l.error) &&
              l.notify.Bind(l.init, "notify_init", l.error) &&
              l.notify.Bind(l.create, "notify_notification_new", l.error) &&
              l.notify.Bind(l.show, "notify_notification_show", l.error) &&
              l.gobject.Bind(l.unref, "g_object_unref", l.error) && l.glib.Bind(l.errorFree, "g_error_free", l.error);
  }
  if (!l.ready) {
    error = "no notification library: " + l.error;
    return false;
  }
  // Unlike loading, a failed start is tried again at the next call. The first service to succeed
  // sets the application name for the process.
  if (!l.initialised) {
    if (!l.init(appName_.c_str())) {
      error = "the notification library did not start";
      return false;
    }
    l.initialised = true;
  }
  // A notification needs a summary line: the game's name stands in for a missing title.
  const std::string& summary = title.empty() ? appName_ : title;
  void* n = l.create(summary.c_str(), message.c_str(), nullptr);
  if (!n) {
    error = "the notification could not be made";
    return false;
  }
  GErrorView* failure = nullptr;
  bool shown = l.show(n, &failure) != 0;
  if (!shown) {
    // The message belongs to the GError, so it is copied before errorFree releases it.
    error = failure && failure->message ? failure->message : "no notification service answered";
    if (failure) l.errorFree(failure);
  }
  // Gives back the reference that create returned, whether or not the notification was shown.
  l.unref(n);
  return shown;
}

}  // namespace platform
