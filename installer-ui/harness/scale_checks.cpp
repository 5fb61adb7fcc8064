// A button at the display's own scale: inset, focus ring and gap follow s,
// the ring's outer edge stays on the client edge.
#include "checks.h"
#include "geometry.h"

namespace harness {

// Computes the layout with the painter's own geometry functions, then samples one column downwards
// from the top edge: ring rows, gap rows, and the button's first row.
void check_scaled_button(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  // A missing function gives 0, just as in the painter's window_scale, so both sides work with the
  // same scale.
  const float s = vqui::scale_for_dpi(get_dpi ? get_dpi(page.primary) : 0);
  const std::string at = " at s = " + std::to_string(s).substr(0, 4);
  const vqui::Palette p = test_palette();
  host.style(page.primary, "primary");
  SetFocus(page.primary);
  // Focus alone does not show the ring: read_state also wants UISF_HIDEFOCUS clear. The message
  // goes to the parent window, which passes the change on to its children.
  SendMessageW(page.window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  const Picture picture = Picture::of(page.primary);
  picture.save_bmp(out + L"\\harness-primary-scale-" + std::to_wstring(static_cast<int>(s * 100)) + L".bmp");
  const vqui::ButtonLayout button = vqui::button_layout(picture.width(), picture.height(), s);
  const vqui::Stroke ring = vqui::focus_ring(button.shape, s);
  // The middle column stays away from the rounded corners.
  const int x = picture.width() / 2;
  const int pen = static_cast<int>(ring.pen);
  const int inset = static_cast<int>(button.shape.y);
  checks.expect(ring.outer.y == 0, "the ring's outer edge is on the client edge" + at);
  for (int y = 0; y < pen; ++y)
    checks.expect_colour(picture, x, y, p[vqui::Key::focus], "ring row " + std::to_string(y) + at);
  for (int y = pen; y < inset; ++y)
    checks.expect_colour(picture, x, y, p[vqui::Key::bg], "gap row " + std::to_string(y) + at);
  checks.expect_colour(picture, x, inset, p[vqui::Key::primary], "the button begins at its inset" + at);
}

}  // namespace harness
