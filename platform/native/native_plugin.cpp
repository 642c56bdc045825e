#include "platform/native/native_plugin.h"

#include <charconv>

namespace platform {
namespace {

std::shared_ptr<NativePlugin>& Installed() {
  static std::shared_ptr<NativePlugin> plugin;
  return plugin;
}

}  // namespace

NativePlugin* NativePlugin::Ins() { return Installed().get(); }
void NativePlugin::SetIns(std::shared_ptr<NativePlugin> plugin) { Installed() = std::move(plugin); }

void HandOverQueue::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

size_t HandOverQueue::Drain() {
  {
    // Most frames have nothing handed over, and even an empty deque allocates.
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.empty()) return 0;
  }
  std::deque<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run.swap(tasks_);
  }
  for (auto& t : run) t();
  return run.size();
}

size_t HandOverQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}

std::string ArgText(const NativeArgs& args, size_t index) {
  if (index >= args.size()) return {};
  const NativeArg& a = args[index];
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int32_t>(&a)) return std::to_string(*i);
  if (auto* l = std::get_if<int64_t>(&a)) return std::to_string(*l);
  return std::get<bool>(a) ? "true" : "false";
}

int64_t ArgInteger(const NativeArgs& args, size_t index, int64_t def) {
  if (index >= args.size()) return def;
  const NativeArg& a = args[index];
  if (auto* i = std::get_if<int32_t>(&a)) return *i;
  if (auto* l = std::get_if<int64_t>(&a)) return *l;
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  const std::string& s = std::get<std::string>(a);
  int64_t v = def;
  // from_chars leaves v alone when no number can be read, so def survives; "12ab" gives 12.
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

bool ArgBool(const NativeArgs& args, size_t index, bool def) {
  if (index >= args.size()) return def;
  if (auto* b = std::get_if<bool>(&args[index])) return *b;
  // The default travels as 1 or 0, so it comes back unchanged when the text holds no number.
  return ArgInteger(args, index, def ? 1 : 0) != 0;
}

}  // namespace platform
