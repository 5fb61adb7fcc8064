/*
 * Opens a library and looks up its functions, keeping the first failure as text, so a caller can
 * bind everything and check once.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

namespace marrowlace {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = ::dlerror();
    error_ = "the library " + soname_ + " could not be opened: " + (why != nullptr ? why : "no reason given");
  }
}

void* SharedLibrary::address(const char* name) {
  // With glibc a null handle makes dlsym search the whole program, so a failed open must stop
  // here.
  if (handle_ == nullptr) return nullptr;
  void* found = ::dlsym(handle_, name);
  if (found == nullptr && error_.empty()) error_ = "the library " + soname_ + " has no " + name;
  return found;
}

}  // namespace marrowlace
