/*
 * Plays the installer's part in a plug-in call. Arguments are pushed as text onto a linked stack,
 * an export is called with the address of its top, and any answer is popped from the same stack.
 * The library registers its unload callback through a static function, which finds the host
 * through a global pointer, so only one host can be in use at a time.
 */
#include "installer_host.h"

namespace harness {
namespace {

InstallerHost* g_host = nullptr;  // the register callback has no context argument

template <typename T>
T entry(HMODULE module, const char* name) {
  // A missing export gives null, which loaded() reports.
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string handle_text(HWND window) { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }

}  // namespace

InstallerHost::InstallerHost(const wchar_t* library) {
  g_host = this;
  extra_.RegisterPluginCallback = &InstallerHost::register_callback;
  module_ = LoadLibraryW(library);
  if (module_ == nullptr) return;
  init_ = entry<Export>(module_, "Init");
  style_ = entry<Export>(module_, "Style");
  progress_ = entry<Export>(module_, "Progress");
}

InstallerHost::~InstallerHost() {
  clear();
  if (module_) FreeLibrary(module_);
  g_host = nullptr;
}

int __stdcall InstallerHost::register_callback(HMODULE, vqui::PluginCallback callback) {
  // Answers 1 for a callback that is already registered, yet the counter goes up either way, so a
  // repeated registration is visible to the checks.
  const bool again = g_host->callback_ == callback;
  g_host->callback_ = callback;
  ++g_host->registrations_;
  return again ? 1 : 0;
}

void InstallerHost::push(const std::string& text) {
  vqui::push_string(kStringSize, &top_, text, vqui::kInstallerMemory);
}

std::optional<std::string> InstallerHost::pop() { return vqui::pop_string(kStringSize, &top_, vqui::kInstallerMemory); }

std::size_t InstallerHost::depth() const {
  std::size_t count = 0;
  for (const vqui::stack_t* node = top_; node; node = node->next) ++count;
  return count;
}

void InstallerHost::clear() {
  while (top_) pop();
}

void InstallerHost::call(Export entry, int string_size) { entry(nullptr, string_size, nullptr, &top_, &extra_); }

std::optional<std::string> InstallerHost::init(const std::string& style, int string_size) {
  push(style);
  call(init_, string_size);
  return pop();
}

void InstallerHost::style(HWND window, const std::string& role) {
  // The role goes first so that the window handle ends up on top.
  push(role);
  push(handle_text(window));
  call(style_, kStringSize);
}

void InstallerHost::progress(HWND bar, HWND label) {
  push(handle_text(label));
  push(handle_text(bar));
  call(progress_, kStringSize);
}

void InstallerHost::unload(int message) {
  // Does nothing when no callback was ever registered.
  if (callback_) callback_(message);
}

}  // namespace harness
