/*
 * Paints one control in a single pass: paint_control reads its state, font and text, draws into an
 * off-screen bitmap and copies that to the target. draw_role chooses the drawing by the record's
 * role; each drawing takes its measurements from a layout function and its surface, palette and
 * state from a shared Canvas. Where text lies over shapes, finish() comes between them. Without a
 * record, a palette or a client area, nothing is painted.
 */
#include "paint.h"

#include <string>

#include "control.h"
#include "gdi_plus.h"
#include "looks.h"
#include "plugin_state.h"

namespace vqui {
namespace {

// What a role's drawing needs: the off-screen surface and the control's state.
struct Canvas {
  HDC dc;
  // The references and the text view borrow paint_control's locals, so a Canvas must not outlive
  // that call.
  Shapes& shapes;
  const Palette& palette;
  const ControlState& state;
  float w, h, s;
  HFONT font;  // null: the device context's default font
  std::wstring_view text;
};

float window_scale(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up, not imported: older systems lack it and then draw at 96 dpi.
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return scale_for_dpi(get_dpi ? get_dpi(window) : 0);
}

std::wstring window_text(HWND window) {
  // One extra character for the terminator that GetWindowTextW writes. The reported length may
  // exceed the real one, so the string is cut to the count copied: "Next" needs 5 and ends at 4.
  std::wstring text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(window))) + 1, L'\0');
  const int count = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(0, count)));
  return text;
}

ControlState read_state(HWND window, const ControlRecord& record) {
  ControlState state;
  const auto ui_state = SendMessageW(window, WM_QUERYUISTATE, 0, 0);
  // Focus here means that the ring should show: a focused control whose focus cues are hidden
  // counts as unfocused.
  state.focus = GetFocus() == window && (ui_state & UISF_HIDEFOCUS) == 0;
  // BM_ messages have a meaning for button windows only; for the other roles pushed and checked
  // keep their defaults.
  if (is_button_like(record.role)) {
    state.pushed = (SendMessageW(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    state.checked = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  state.enabled = IsWindowEnabled(window) != FALSE;
  state.hovered = record.hovered;
  return state;
}

// Selects a font for the life of the object and selects the previous one back.
class SelectedFont {
 public:
  // With a null font nothing is selected and previous_ stays null, so the destructor leaves the
  // context alone.
  SelectedFont(HDC dc, HFONT font) : dc_(dc), previous_(font ? SelectObject(dc, font) : nullptr) {}
  ~SelectedFont() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

void draw_label(const Canvas& canvas, PixelRect rect, Argb colour, UINT flags) {
  SelectedFont font(canvas.dc, canvas.font);
  draw_text(canvas.dc, canvas.text, rect, colour, flags);
}

// A button's or box's fill and border, and the focus ring around it when focus shows.
void draw_shape(const Canvas& canvas, const ButtonLook& look, RoundedRect shape, float border_pen) {
  // The border goes over the fill's edge, so it must come second.
  if (look.fill) canvas.shapes.fill_rounded_rect(*look.fill, shape);
  if (look.border) canvas.shapes.stroke_rounded_rect(*look.border, shape, border_pen);
  if (canvas.state.focus) {
    const Stroke ring = focus_ring(shape, canvas.s);
    canvas.shapes.stroke_rounded_rect(canvas.palette[Key::focus], ring.outer, ring.pen);
  }
}

void draw_button(const Canvas& canvas, bool primary) {
  const ButtonLayout layout = button_layout(canvas.w, canvas.h, canvas.s);
  // Tells the look whether GDI+ can draw here; without it no fill or border appears behind the
  // text.
  const bool shapes = static_cast<bool>(canvas.shapes);
  const ButtonLook look = primary ? primary_look(canvas.palette, canvas.state, shapes)
                                  : secondary_look(canvas.palette, canvas.state, shapes);
  draw_shape(canvas, look, layout.shape, layout.border_pen);
  // Ends GDI+ drawing on the context before GDI writes to it, so that the text lands on top of the
  // shapes.
  canvas.shapes.finish();
  draw_label(canvas, layout.text, look.text, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_HIDEPREFIX);
}

float text_width(const Canvas& canvas) {
  if (canvas.text.empty()) return 0;
  SelectedFont font(canvas.dc, canvas.font);
  // Measured as drawn: a mnemonic's "&" takes no room.
  RECT box{0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only grows the box to the text's size.
  if (DrawTextW(canvas.dc, canvas.text.data(), static_cast<int>(canvas.text.size()), &box,
                DT_CALCRECT | DT_SINGLELINE | DT_HIDEPREFIX) == 0) {
    return 0;
  }
  return static_cast<float>(box.right - box.left);
}

// The control's font with an underline; null when there is none to copy.
HFONT underlined_copy(HFONT font) {
  LOGFONTW description{};
  if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0) return nullptr;
  description.lfUnderline = TRUE;
  // The caller owns the copy and has to delete it.
  return CreateFontIndirectW(&description);
}

void draw_link(const Canvas& canvas, ControlRole role) {
  const LinkLayout layout = link_layout(role, canvas.w, canvas.h, text_width(canvas), canvas.s);
  const Argb colour = link_colour(canvas.palette, canvas.state);
  HFONT underlined = link_underlined(canvas.state, canvas.font != nullptr) ? underlined_copy(canvas.font) : nullptr;
  // The canvas is shared and const, so the underlined font goes into a local copy.
  Canvas text_canvas = canvas;
  if (underlined) text_canvas.font = underlined;
  // draw_label selects the old font back before it returns; only then can the underlined one be
  // deleted.
  draw_label(text_canvas, layout.text, colour, DT_LEFT | DT_VCENTER | DT_HIDEPREFIX);
  if (underlined) DeleteObject(underlined);
  // No shape precedes the text here, so finish() is not needed before it, and the chevron still
  // requires an open graphics object.
  if (canvas.shapes && layout.chevron) canvas.shapes.draw_polyline(*layout.chevron, layout.pen, colour);
}

void draw_checkbox(const Canvas& canvas) {
  const CheckboxLayout layout = checkbox_layout(canvas.w, canvas.h, canvas.s);
  const ButtonLook look = checkbox_look(canvas.palette, canvas.state);
  draw_shape(canvas, look, layout.box, layout.border_pen);
  // Drawn over the box's fill and before finish(), after which shapes are left out.
  if (canvas.state.checked) canvas.shapes.draw_polyline(layout.tick, layout.tick_pen, canvas.palette[Key::onPrimary]);
  canvas.shapes.finish();
  draw_label(canvas, layout.text, look.text, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS | DT_HIDEPREFIX);
}

void draw_field(const Canvas& canvas) {
  const FieldLayout layout = field_layout(canvas.w, canvas.h, canvas.s);
  canvas.shapes.fill_rounded_rect(canvas.palette[Key::raised], layout.shape);
  canvas.shapes.stroke_rounded_rect(canvas.palette[Key::line], layout.shape, layout.border_pen);
  canvas.shapes.finish();
  // The ellipsis falls in the middle of a long path, so its last part stays readable. Without
  // DT_HIDEPREFIX, draw_text keeps each "&".
  draw_label(canvas, layout.text, canvas.palette[Key::ink], DT_LEFT | DT_VCENTER | DT_PATH_ELLIPSIS);
}

void draw_progress(const Canvas& canvas, float fraction) {
  // Without GDI+ the bar shows as plain background.
  if (!canvas.shapes) return;
  const ProgressLayout layout = progress_layout(canvas.w, canvas.h, canvas.s, fraction);
  for (const Dash& dash : layout.track)
    canvas.shapes.fill_rectangle(canvas.palette[Key::track], dash.x, dash.y, dash.w, dash.h);
  // Painted last, so it covers the dashes it has reached.
  if (layout.fill) canvas.shapes.fill_rounded_rect(canvas.palette[Key::accent], *layout.fill);
}

void draw_role(const Canvas& canvas, const ControlRecord& record) {
  switch (record.role) {
    case ControlRole::primary:
    case ControlRole::secondary:
      return draw_button(canvas, record.role == ControlRole::primary);
    case ControlRole::link:
    case ControlRole::link_down:
    case ControlRole::link_back:
      return draw_link(canvas, record.role);
    case ControlRole::checkbox:
      return draw_checkbox(canvas);
    case ControlRole::field:
      return draw_field(canvas);
    case ControlRole::progress:
      // The eased value, not the bar's position, which is why the label can run ahead of the fill.
      return draw_progress(canvas, record.animation.current);
  }
}

}  // namespace

void paint_control(HWND window, HDC target) {
  const ControlRecord* record = record_of(window);
  const auto palette = palette_snapshot();
  if (record == nullptr || !palette) return;
  const ControlState state = read_state(window, *record);
  RECT client{};
  GetClientRect(window, &client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  HDC memory = CreateCompatibleDC(target);
  // Made from the target, because a new memory context holds a monochrome bitmap and would yield
  // another one.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(target, w, h) : nullptr;
  if (bitmap == nullptr) {
    if (memory) DeleteDC(memory);
    return;
  }
  // Kept so that it can be selected back: a bitmap cannot be deleted properly while a context
  // holds it.
  HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
  const Argb bg = (*palette)[Key::bg];
  HBRUSH background = CreateSolidBrush(RGB(red_of(bg), green_of(bg), blue_of(bg)));
  RECT all{0, 0, w, h};
  // Covers what the shapes leave open, such as rounded corners and the gap inside the focus ring,
  // since WM_ERASEBKGND paints nothing.
  FillRect(memory, &all, background);
  DeleteObject(background);
  const float s = window_scale(window);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  const std::wstring text = window_text(window);
  {
    // The block ends the shapes before the copy. Links and progress bars do not call finish()
    // themselves, so here the destructor completes their drawing into the bitmap.
    Shapes shapes(memory);
    const Canvas canvas{memory, shapes, *palette, state, static_cast<float>(w), static_cast<float>(h), s, font, text};
    draw_role(canvas, *record);
  }
  BitBlt(target, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

}  // namespace vqui
