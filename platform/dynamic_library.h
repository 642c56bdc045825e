// Shared libraries opened while the program runs, for dependencies that only some runs use (the HTTP
// transport, the sound mixer, image codecs): a start-up that never needs them neither maps them nor
// resolves their symbols and those of everything they pull in.
//
//   platform::DynamicLibrary lib;
//   std::string error;
//   decltype(&some_function) fn = nullptr;
//   if (lib.Open({"libsome.so.1"}, error) && lib.Bind(fn, "some_function", error)) fn(...);
//
// An opened library stays loaded for the rest of the process (libraries that start threads or
// register exit handlers cannot be unloaded safely), so bound functions never dangle.
#pragma once

#include <initializer_list>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  // Opens the first of `names` that loads (looked up like the program's own libraries). False with
  // every name's failure in `error` when none loads.
  bool Open(std::initializer_list<const char*> names, std::string& error);
  bool IsOpen() const { return handle_ != nullptr; }
  // The name that loaded ("" until then).
  const std::string& Name() const { return name_; }

  // Points `fn` at the library's function `symbol`. False, `fn` null and the symbol named in `error`
  // (appended after a "; " when `error` already holds something) when the library lacks it.
  template <class Fn>
  bool Bind(Fn*& fn, const char* symbol, std::string& error) const {
    void* address = Find(symbol, error);
    fn = reinterpret_cast<Fn*>(address);
    return address != nullptr;
  }

 private:
  void* Find(const char* symbol, std::string& error) const;
  void* handle_ = nullptr;
  std::string name_;
};

// Where the platform layer reports a problem no caller gets as a result (an optional library that
// does not load): one line each, to stderr until the program installs its own sink (its log).
using ProblemSink = void (*)(const std::string& line);
void SetProblemSink(ProblemSink sink);
void ReportProblem(const std::string& line);

}  // namespace platform
