/*
 * Takes over an existing window by swapping its procedure and hanging a heap record on a window
 * property. Each message enters control_proc, which finds the record through the property; handle
 * then paints, or forwards to the replaced procedure and, where the look may have changed, redraws
 * afterwards. A record lives from attach_control to release_control, which runs on WM_NCDESTROY or
 * from the unload callback. Forwarding can end that life, so code that runs after it must not rely
 * on the record.
 */
#include "control.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "paint.h"
#include "plugin_state.h"
#include "progress.h"

namespace vqui {
namespace {

constexpr wchar_t kProperty[] = L"vqui";

// Native controls may draw themselves while handling these messages, outside WM_PAINT, so the
// control has to be painted again once they return.
bool redraws_after(UINT message) {
  switch (message) {
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SYSCOLORCHANGE:
    case WM_SETFONT:
    case WM_STYLECHANGED:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
    case WM_THEMECHANGED:
      return true;
    default:
      return false;
  }
}

bool moves_progress(UINT message) {
  // The range test relies on PBM_SETRANGE to PBM_STEPIT being consecutive values. They start just
  // above WM_USER, where other control classes have messages of their own, hence the role test in
  // handle.
  return (message >= PBM_SETRANGE && message <= PBM_STEPIT) || message == PBM_SETRANGE32 || message == PBM_SETSTATE;
}

WNDPROC set_procedure(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

LRESULT handle(HWND window, ControlRecord& record, UINT message, WPARAM wparam, LPARAM lparam) {
  // Copied out because release_control frees the record before WM_NCDESTROY is forwarded.
  const WNDPROC prev = record.prev_proc;
  const auto forward = [&] { return CallWindowProcW(prev, window, message, wparam, lparam); };
  const auto forward_and_redraw = [&] {
    const LRESULT result = forward();
    redraw(window);
    return result;
  };
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the update region even when nothing gets drawn; without it WM_PAINT
      // would keep coming.
      if (HDC dc = BeginPaint(window, &paint)) paint_control(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Nonzero means the background is dealt with: paint_control covers the whole client area in
      // one copy, and erasing first would flicker.
      return 1;
    case WM_PRINTCLIENT:
      paint_control(window, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_MOUSEMOVE:
      if (!is_button_like(record.role)) return forward();
      // TME_LEAVE reports one leave only. The flag keeps each move from asking again, and
      // WM_MOUSELEAVE clears it so that the next entry does.
      if (!record.hovered) {
        record.hovered = true;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
      }
      return forward_and_redraw();
    case WM_MOUSELEAVE:
      record.hovered = false;
      return forward_and_redraw();
    case WM_TIMER:
      if (wparam == kAnimationTimer && record.role == ControlRole::progress) {
        animation_tick(window);
        return 0;
      }
      return forward_and_redraw();
    case WM_NCDESTROY:
      // Must come before the forward: this is the window's last message, and the property and
      // record may not outlast it.
      release_control(window);
      return CallWindowProcW(prev, window, message, wparam, lparam);
    default:
      break;
  }
  if (moves_progress(message) && record.role == ControlRole::progress) {
    // Forwarded first, so that the bar already holds its new range or position when the progress
    // is updated.
    const LRESULT result = forward();
    update_progress(window, true);
    return result;
  }
  return redraws_after(message) ? forward_and_redraw() : forward();
}

}  // namespace

ControlRecord* record_of(HWND window) { return static_cast<ControlRecord*>(GetPropW(window, kProperty)); }

bool attach_control(HWND window, ControlRole role, HWND label) {
  if (window == nullptr || !IsWindow(window) || !palette_snapshot()) return false;
  if (ControlRecord* record = record_of(window)) {
    record->role = role;
    record->label = label;
    InvalidateRect(window, nullptr, FALSE);
    return true;
  }
  // The property is set before the procedure is swapped, since control_proc sends a window without
  // a record to DefWindowProcW.
  auto* record = new ControlRecord{.label = label, .role = role};
  if (!SetPropW(window, kProperty, record)) {
    delete record;
    return false;
  }
  const WNDPROC prev = set_procedure(window, control_proc);
  if (prev == nullptr) {
    RemovePropW(window, kProperty);
    delete record;
    return false;
  }
  // Must be filled in before SetWindowTheme, which sends WM_THEMECHANGED through control_proc to
  // this very pointer.
  record->prev_proc = prev;
  append_window(window);
  SetWindowTheme(window, L"", L"");
  InvalidateRect(window, nullptr, FALSE);
  return true;
}

void release_control(HWND window) {
  ControlRecord* record = record_of(window);
  if (record == nullptr) return;
  KillTimer(window, kAnimationTimer);
  forget_window(window);
  // The procedure goes back before the property is removed; in the other order a message in
  // between would miss the control's own procedure.
  if (IsWindow(window)) set_procedure(window, record->prev_proc);
  RemovePropW(window, kProperty);
  delete record;
}

void redraw(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

LRESULT CALLBACK control_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlRecord* record = record_of(window);
  if (record == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  // Kept outside the record, which handle may have freed by the time the catch block needs it.
  const WNDPROC prev = record->prev_proc;
  try {
    return handle(window, *record, message, wparam, lparam);
  } catch (...) {
    // A control never loses a message, whatever went wrong in drawing it.
    return CallWindowProcW(prev, window, message, wparam, lparam);
  }
}

}  // namespace vqui
