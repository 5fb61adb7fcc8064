// What the installer hands its plug-ins, declared from its documented calling
// interface: every export receives the parent window, the string size, the
// variables block, the stack top and the extra parameters, in the C calling
// convention. Only the parts this library reads are named.
#pragma once

#include <windows.h>

#include "stack.h"

namespace vqui {

// The messages of the installer's plug-in callback.
enum InstallerMessage : int {
  kUnload = 0,     // the last call before the library is unloaded
  kGuiUnload = 1,  // the installer's interface has ended
};

using PluginCallback = UINT_PTR(__cdecl*)(int message);

struct extra_parameters {
  void* exec_flags;
  int(__stdcall* ExecuteCodeSegment)(int, HWND);
  void(__stdcall* validate_filename)(wchar_t*);
  // 0 when newly registered, 1 when already registered, negative on failure.
  int(__stdcall* RegisterPluginCallback)(HMODULE, PluginCallback);
};

// Nodes of the installer's stack live in GlobalAlloc(GPTR) memory.
extern const StackMemory kInstallerMemory;

}  // namespace vqui

#define VQUI_EXPORT(name)                                                                                          \
  extern "C" void __cdecl name([[maybe_unused]] HWND parent, int string_size, [[maybe_unused]] wchar_t* variables, \
                               vqui::stack_t** top, [[maybe_unused]] vqui::extra_parameters* extra)
