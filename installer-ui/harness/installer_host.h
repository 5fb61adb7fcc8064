// The installer's side of the plug-in calls, as the harness plays it: a string
// stack of GlobalAlloc nodes, the extra parameters with a callback register,
// and the library loaded by LoadLibraryW.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "installer_api.h"

namespace harness {

using Export = void(__cdecl*)(HWND, int, wchar_t*, vqui::stack_t**, vqui::extra_parameters*);

class InstallerHost {
 public:
  static constexpr int kStringSize = 1024;

  explicit InstallerHost(const wchar_t* library);
  ~InstallerHost();
  InstallerHost(const InstallerHost&) = delete;
  InstallerHost& operator=(const InstallerHost&) = delete;
  bool loaded() const { return init_ && style_ && progress_; }

  // The stack, pushed as a plug-in call's arguments are: the last pushed is on top.
  void push(const std::string& text);
  std::optional<std::string> pop();
  std::size_t depth() const;
  void clear();

  // Each call pushes its arguments in reverse, so the first is on top.
  // init answers the top item after the call: Init's answer, when it gave one.
  std::optional<std::string> init(const std::string& style, int string_size = kStringSize);
  void style(HWND window, const std::string& role);
  void progress(HWND bar, HWND label);

  // The callback the library registered, and how many times it registered.
  int registrations() const { return registrations_; }
  void unload(int message);

 private:
  static int __stdcall register_callback(HMODULE module, vqui::PluginCallback callback);
  void call(Export entry, int string_size);

  HMODULE module_ = nullptr;
  Export init_ = nullptr, style_ = nullptr, progress_ = nullptr;
  vqui::stack_t* top_ = nullptr;
  vqui::extra_parameters extra_{};
  int registrations_ = 0;
  vqui::PluginCallback callback_ = nullptr;
};

}  // namespace harness
