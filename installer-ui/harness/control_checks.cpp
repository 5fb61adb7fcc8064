// Each role painted through WM_PRINTCLIENT and sampled where the geometry
// puts its shapes, at 96 dots per inch (s = 1).
#include <algorithm>

#include "checks.h"
#include "geometry.h"

namespace harness {
namespace {

using vqui::Key;

// The folder must already exist. A failed save is not reported as a failed check.
void save(const Picture& picture, const std::wstring& out, const wchar_t* name) {
  picture.save_bmp(out + L"\\harness-" + name + L".bmp");
}

// Measures the window's text with GDI in the font the control is expected to use. Without a font
// it takes the system font, which is the case for `bare_link`. Only the first 63 characters count,
// because the buffer holds 64 with the terminator.
float text_width(HWND window, HFONT font) {
  wchar_t text[64];
  const int length = GetWindowTextW(window, text, 64);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  // The old font goes back before the device context is released, so the caller's font is not left
  // selected in it.
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return static_cast<float>(size.cx);
}

// The columns that hold anything but the background.
std::pair<int, int> painted_columns(const Picture& picture, std::uint32_t bg) {
  // Starting values for an empty range: a picture with nothing painted returns {width, -1}, which
  // the caller recognises because last is not greater than first.
  int first = picture.width();
  int last = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // An exact comparison without tolerance, so even a faintly blended pixel counts as painted.
      // The mask drops the alpha byte, which the picture's pixels do not carry.
      if (picture.at(x, y) != (bg & 0xFFFFFF)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
  }
  return {first, last};
}

// Walks the primary button through rest, pointer, push and disabled, adding each state on top of
// the one before, and then does rest, pointer and leave for the secondary one. The states are set
// by sending messages straight to the control, so the real mouse plays no part.
void check_buttons(const Page& page, const vqui::Palette& p, Checks& checks, const std::wstring& out) {
  HWND primary = page.primary;
  Picture picture = Picture::of(primary);
  save(picture, out, L"primary");
  const int w = picture.width();
  const int h = picture.height();
  checks.expect_colour(picture, 2, h / 2, p[Key::bg], "a primary button keeps its 4-pixel inset in the background");
  checks.expect_colour(picture, 7, h / 2, p[Key::primary], "a primary button is filled with primary");

  SendMessageW(primary, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  checks.expect_colour(Picture::of(primary), 7, h / 2, p[Key::primaryHover], "under the pointer it is primaryHover");
  SendMessageW(primary, BM_SETSTATE, TRUE, 0);
  checks.expect_colour(Picture::of(primary), 7, h / 2, p[Key::primaryPressed], "pushed it is primaryPressed");
  // The button is still under the pointer and pushed at this point, which is what lets the next
  // check show that disabled wins over both.
  EnableWindow(primary, FALSE);
  // Primary at 0.4 over the background: for red, 47 * 0.4 + 250 * 0.6 is about 169.
  const vqui::Argb faded = vqui::blend_over(vqui::with_alpha(p[Key::primary], 0.4f), p[Key::bg]);
  checks.expect_colour(Picture::of(primary), 7, h / 2, faded, "disabled it ignores pointer and push: primary at 40 %");
  // Undoes all three states, so that later checks find the button at rest.
  EnableWindow(primary, TRUE);
  SendMessageW(primary, BM_SETSTATE, FALSE, 0);
  SendMessageW(primary, WM_MOUSELEAVE, 0, 0);

  picture = Picture::of(page.secondary);
  save(picture, out, L"secondary");
  // `w` and `h` still come from the primary button. That works because make_page gives both
  // buttons the same 120 by 40 size.
  checks.expect_thin_line(picture, w / 2, 4, p[Key::strong], "a secondary button has a 1-pixel strong border");
  checks.expect_colour(picture, 8, h / 2, p[Key::bg], "a secondary button at rest is not filled");
  SendMessageW(page.secondary, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  checks.expect_colour(Picture::of(page.secondary), 8, h / 2, p[Key::hover], "a secondary button under the pointer");
  SendMessageW(page.secondary, WM_MOUSELEAVE, 0, 0);
  checks.expect_colour(Picture::of(page.secondary), 8, h / 2, p[Key::bg], "the pointer's leaving clears the fill");
}

void check_checkboxes(const Page& page, const vqui::Palette& p, Checks& checks, const std::wstring& out) {
  // The size must match the 220 by 24 that make_page gives the checkboxes, and the scale of 1
  // holds only at 96 dots per inch.
  const vqui::CheckboxLayout box = vqui::checkbox_layout(220, 24, 1);
  const int x = static_cast<int>(box.box.x);
  // Half way down the box, so the samples at x, x + 2 and x + 3 cross its left edge away from the
  // corners.
  const int mid = static_cast<int>(box.box.y + box.box.h / 2);
  Picture picture = Picture::of(page.checkbox);
  checks.expect_colour(picture, x, mid, p[Key::strong], "an unchecked box has a strong border");
  checks.expect_colour(picture, x + 3, mid, p[Key::bg], "an unchecked box is empty");
  SendMessageW(page.checkbox, BM_SETCHECK, BST_CHECKED, 0);
  picture = Picture::of(page.checkbox);
  save(picture, out, L"checkbox");
  checks.expect_colour(picture, x + 2, mid, p[Key::primary], "a checked box is filled with primary");
  // The tristate control is used because a plain two-state checkbox has no indeterminate state to
  // show.
  SendMessageW(page.tristate, BM_SETCHECK, BST_INDETERMINATE, 0);
  checks.expect_colour(Picture::of(page.tristate), x + 3, mid, p[Key::bg], "an indeterminate box is drawn unchecked");
}

// Compares the painted columns of each link with the layout computed from its measured text width.
// The last case has no font, so it covers the fallback to the system font.
void check_links(const Page& page, HFONT font, const vqui::Palette& p, Checks& checks, const std::wstring& out) {
  struct Case {
    HWND window;
    vqui::ControlRole role;
    HFONT font;
    const wchar_t* name;
  };
  for (const Case& c : {Case{page.link, vqui::ControlRole::link, font, L"link"},
                        Case{page.link_down, vqui::ControlRole::link_down, font, L"link-down"},
                        Case{page.link_back, vqui::ControlRole::link_back, font, L"link-back"},
                        Case{page.bare_link, vqui::ControlRole::link, nullptr, L"link-without-font"}}) {
    const Picture picture = Picture::of(c.window);
    save(picture, out, c.name);
    const float tw = text_width(c.window, c.font);
    const vqui::LinkLayout layout = vqui::link_layout(c.role, picture.width(), picture.height(), tw, 1);
    // Extra columns allowed beyond the text for the two link roles that draw a chevron. A plain
    // link gets none.
    const float c_and_q = c.role == vqui::ControlRole::link ? 0 : 16;
    const auto [first, last] = painted_columns(picture, p[Key::bg]);
    // Narrows character by character, which is enough because the names in the table are plain
    // ASCII.
    const std::string name(c.name, c.name + wcslen(c.name));
    // One pixel of slack on each side. With x = 4 and a text 40 wide, a plain link may paint
    // columns 3 to 45 and a chevron link 3 to 61. The last condition rejects a blank picture.
    checks.expect(first >= static_cast<int>(layout.x) - 1 && last <= static_cast<int>(layout.x + tw + c_and_q) + 1 &&
                      last > first,
                  name + " draws text and chevron only where the layout puts them",
                  "columns " + std::to_string(first) + ".." + std::to_string(last) + ", layout from " +
                      std::to_string(layout.x) + " width " + std::to_string(tw + c_and_q));
  }
}

}  // namespace

// Needs a successful Init with kStyle beforehand, since every expected colour comes from the
// palette parsed from that same string.
void check_controls(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out) {
  const vqui::Palette p = test_palette();
  host.style(page.primary, "primary");
  host.style(page.secondary, "secondary");
  host.style(page.checkbox, "checkbox");
  host.style(page.tristate, "checkbox");
  // The spaces are deliberate: the role has to be recognised with white space around it.
  host.style(page.link, " link ");
  host.style(page.link_down, "link-down");
  host.style(page.link_back, "link-back");
  host.style(page.bare_link, "link");
  host.style(page.field, "field");
  host.style(page.empty, "primary");
  checks.expect(styled(page.primary) && styled(page.link) && styled(page.field), "Style attaches the named roles");
  // This label must still be unstyled here, or the check for ignored names could not tell the
  // difference.
  HWND spare = page.other_label;
  host.style(spare, "Link");
  host.style(spare, "button");
  checks.expect(!styled(spare), "Style ignores role names in another case or unknown");

  check_buttons(page, p, checks, out);
  check_checkboxes(page, p, checks, out);
  // Asks the control for its font, so the measured width follows whatever make_page has set.
  check_links(page, reinterpret_cast<HFONT>(SendMessageW(page.link, WM_GETFONT, 0, 0)), p, checks, out);

  const Picture field = Picture::of(page.field);
  save(field, out, L"field");
  checks.expect_thin_line(field, field.width() / 2, 0, p[Key::line], "a field has a line border");
  checks.expect_colour(field, 6, field.height() / 2, p[Key::raised], "a field is filled with raised");
  checks.expect_colour(field, 0, 0, p[Key::bg], "a field's corners are rounded");

  // The control is 0 by 30, so Picture::of supplies a bitmap one pixel wide. Any drawing would
  // replace the ground colour in that column.
  checks.expect(Picture::of(page.empty, 0x123456).all(0x123456), "a control of zero width is not drawn at all");
  SendMessageW(page.primary, WM_TIMER, 7, 0);
  checks.expect(styled(page.primary), "a timer of another identifier is forwarded and the control stays styled");
}

}  // namespace harness
