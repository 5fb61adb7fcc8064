// The library's exports, called by the installer: Init takes the palette,
// Style and Progress hand over controls. No failure passes beyond them, and
// nothing is shown or logged: the installer sees "1" or "0" from Init, or
// controls that keep their own look.
#include <windows.h>

#include "control.h"
#include "gdi_plus.h"
#include "installer_api.h"
#include "plugin_state.h"
#include "progress.h"
#include "text.h"

namespace vqui {

namespace {

constexpr std::string_view kSentinel = "vqui-sentinel";

UINT_PTR __cdecl plugin_unload(int message);

bool high_contrast_on() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The first Init: registers the unload callback and starts GDI+.
std::optional<PluginState> start_plugin(const Palette& colours, extra_parameters* extra) {
  if (extra == nullptr || extra->RegisterPluginCallback == nullptr) return std::nullopt;
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&plugin_unload), &self)) {
    return std::nullopt;
  }
  if (extra->RegisterPluginCallback(self, plugin_unload) < 0) return std::nullopt;
  const auto token = start_gdiplus();
  if (!token) return std::nullopt;
  return PluginState{{}, colours, *token};
}

// Init's answer; pushing it is left to the export.
bool init(int string_size, stack_t** top, extra_parameters* extra) {
  const std::string style = pop_string(string_size, top, kInstallerMemory).value_or("");
  const auto sentinel = pop_string(string_size, top, kInstallerMemory);
  if (!sentinel) return false;
  if (*sentinel != kSentinel) {
    // Not ours: the item goes back where it was, under the answer.
    push_string(string_size, top, *sentinel, kInstallerMemory);
    return false;
  }
  if (high_contrast_on()) return false;
  const StyleResult parsed = parse_style(style);
  if (!parsed.palette) return false;
  return install_palette(*parsed.palette, [&] { return start_plugin(*parsed.palette, extra); });
}

// Window handles carry 32 significant bits and widen with their sign, as
// the system's own conversions do.
HWND as_window(std::int32_t value) { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value)); }

UINT_PTR __cdecl plugin_unload(int message) {
  try {
    if (static_cast<unsigned>(message) > kGuiUnload) return 0;
    for (HWND window : take_windows()) release_control(window);
    if (message == kUnload) {
      if (const auto state = remove_state()) stop_gdiplus(state->gdiplus_token);
    }
  } catch (...) {
  }
  return 0;
}

}  // namespace
}  // namespace vqui

using vqui::kInstallerMemory;

VQUI_EXPORT(Init) {
  try {
    const bool ok = vqui::init(string_size, top, extra);
    vqui::push_string(string_size, top, ok ? "1" : "0", kInstallerMemory);
  } catch (...) {
    try {
      vqui::push_string(string_size, top, "0", kInstallerMemory);
    } catch (...) {
    }
  }
}

VQUI_EXPORT(Style) {
  try {
    HWND window = vqui::as_window(vqui::pop_int(string_size, top, kInstallerMemory));
    const std::string name = vqui::pop_string(string_size, top, kInstallerMemory).value_or("");
    if (const auto role = vqui::role_from_name(vqui::trim(name))) vqui::attach_control(window, *role, nullptr);
  } catch (...) {
  }
}

VQUI_EXPORT(Progress) {
  try {
    HWND bar = vqui::as_window(vqui::pop_int(string_size, top, kInstallerMemory));
    HWND label = vqui::as_window(vqui::pop_int(string_size, top, kInstallerMemory));
    if (vqui::attach_control(bar, vqui::ControlRole::progress, label)) vqui::update_progress(bar, false);
  } catch (...) {
  }
}
