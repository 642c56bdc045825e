/*
 * Loads shared libraries with dlopen and looks up their symbols, collecting the reasons for
 * failures as text. Open must succeed before Find can return an address; both describe failures
 * through the caller's string. ReportProblem is separate and sends a line to the process-wide
 * sink, or to stderr while that is null.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<ProblemSink> g_sink{nullptr};

std::string LastLoaderError(const char* fallback) {
  const char* e = ::dlerror();
  return e ? std::string(e) : "cannot open " + std::string(fallback);
}

}  // namespace

bool DynamicLibrary::Open(std::initializer_list<const char*> names, std::string& error) {
  // A second call keeps the first library and ignores the new names.
  if (handle_) return true;
  std::string why;
  for (const char* name : names) {
    ::dlerror();  // a failure reported below is this one's, not one left by earlier callers
    if (void* h = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
      handle_ = h;
      name_ = name;
      return true;
    }
    if (!why.empty()) why += "; ";
    why += LastLoaderError(name);
  }
  error = names.size() == 0 ? std::string("no library named") : why;
  return false;
}

void* DynamicLibrary::Find(const char* symbol, std::string& error) const {
  void* address = handle_ ? ::dlsym(handle_, symbol) : nullptr;
  // A symbol whose address is null counts as missing.
  if (!address) {
    if (!error.empty()) error += "; ";
    error += (handle_ ? name_ + " has no " : std::string("no library open for ")) + symbol;
  }
  return address;
}

void SetProblemSink(ProblemSink sink) { g_sink.store(sink); }

void ReportProblem(const std::string& line) {
  if (ProblemSink sink = g_sink.load()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace platform
