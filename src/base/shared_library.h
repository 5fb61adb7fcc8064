#pragma once
// A system library opened when a feature first needs it, not with the
// program. Every library the program links is loaded, and every symbol it
// refers to looked up, before the window can open; the network, speech and
// sound libraries, with the dozens they bring, serve features that start
// later or never in most runs. An opened library stays open for the rest
// of the process, as its functions may be in use on any thread.

#include <string>

namespace marrowlace {

class SharedLibrary {
 public:
  // Opens `soname` (its symbols resolved now and kept to itself).
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Points `slot` at the library's function `name`; on failure leaves it
  // null and keeps the first failure for `error()`.
  template <class F>
  void bind(F*& slot, const char* name) {
    slot = reinterpret_cast<F*>(address(name));
  }

  // Empty while the open and every bind succeeded; else the first failure.
  const std::string& error() const { return error_; }

 private:
  void* address(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace marrowlace
