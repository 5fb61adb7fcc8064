// The progress bar under the installer's messages: the label at once, the
// fill after its easing; then the unload callback.
#include <commctrl.h>

#include "checks.h"
#include "geometry.h"

namespace harness {
namespace {

using vqui::Key;

// The buffer starts empty and holds at most 31 characters, so an empty label and a failed read
// both give an empty string.
std::wstring text_of(HWND window) {
  wchar_t text[32] = L"";
  GetWindowTextW(window, text, 32);
  return text;
}

// The last column of the fill on the bar's middle row.
int fill_end(HWND bar, vqui::Argb accent) {
  // The scan runs over the whole row and keeps the last match, so gaps to its left do not matter;
  // -1 means that no pixel is within 24 of the accent. The mask drops the alpha byte.
  const Picture picture = Picture::of(bar);
  int end = -1;
  for (int x = 0; x < picture.width(); ++x) {
    if (close_to(picture.at(x, picture.height() / 2), accent & 0xFFFFFF, 24)) end = x;
  }
  return end;
}

}  // namespace

void check_progress(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out) {
  const vqui::Palette p = test_palette();
  HWND bar = page.bar;
  // Eight steps make one step 12.5 %, a value that shows how the label rounds.
  SendMessageW(bar, PBM_SETRANGE32, 0, 8);
  host.progress(bar, page.label);
  checks.expect(text_of(page.label) == L"0%", "the first update writes 0% to the label");

  // 1 / 8 is 12.5 %, which the label rounds up to 13%. SendMessageW returns after control_proc has
  // forwarded the message and updated the progress, so no waiting is needed for the label.
  SendMessageW(bar, PBM_SETPOS, 1, 0);
  checks.expect(text_of(page.label) == L"13%", "position 1 of 0 to 8 shows 13% at once");
  // 12.5 % of 300 pixels: the fill eases to column 37.
  checks.expect(wait_until([&] { return fill_end(bar, p[Key::accent]) == 37; }), "the fill eases to 12.5 % of the bar",
                "ends at column " + std::to_string(fill_end(bar, p[Key::accent])));
  const Picture picture = Picture::of(bar);
  picture.save_bmp(out + L"\\harness-progress.bmp");
  // The numbers repeat the bar's own size and state: 300 by 20 pixels, scale 1, one eighth filled.
  // The dash sampled must lie right of the fill, because the fill is painted over the track.
  const vqui::ProgressLayout layout = vqui::progress_layout(300, 20, 1, 0.125f);
  const vqui::Dash dash = layout.track[5];
  // One column inside the dash keeps clear of its edge; one column before it, sampled next,
  // belongs to the gap.
  checks.expect_colour(picture, static_cast<int>(dash.x) + 1, static_cast<int>(dash.y), p[Key::track],
                       "the track's dashes lie where the geometry puts them");
  checks.expect_colour(picture, static_cast<int>(dash.x) - 1, static_cast<int>(dash.y), p[Key::bg],
                       "a gap separates the track's dashes");

  // Picture taken straight after the message: the fill is still easing from column 37, so it must
  // end short of column 290 although the label is already at its final value.
  SendMessageW(bar, PBM_SETPOS, 8, 0);
  checks.expect(text_of(page.label) == L"100%" && fill_end(bar, p[Key::accent]) < 290,
                "the label shows 100% before the fill has moved");
  checks.expect(wait_until([&] { return fill_end(bar, p[Key::accent]) == 299; }), "the fill reaches the whole width");

  // With both limits at 5 there is no span to divide by. The 0% left in this label is also what
  // the last check expects to find there.
  SendMessageW(bar, PBM_SETRANGE32, 5, 5);
  checks.expect(text_of(page.label) == L"0%", "a range whose high limit is not above its low limit shows 0%");

  // The bar already has a record, so attach_control replaces the label in place and does not
  // subclass again. The new label must stay empty until the next progress message.
  host.progress(bar, page.other_label);
  checks.expect(text_of(page.other_label).empty(), "a second Progress call only changes the label");
  // 1 / 4 gives 25%. The old label must keep its 0%, which proves that it is no longer written to.
  SendMessageW(bar, PBM_SETRANGE32, 0, 4);
  SendMessageW(bar, PBM_SETPOS, 1, 0);
  checks.expect(text_of(page.other_label) == L"25%" && text_of(page.label) == L"0%",
                "the new label takes the next percentage");
}

void check_unload(InstallerHost& host, const Page& page, Checks& checks) {
  const HWND controls[] = {page.primary, page.secondary, page.checkbox, page.link, page.field, page.bar};
  HWND doomed = page.link_back;
  // For a subclassed window, WM_NCDESTROY releases the record and takes the window off the list,
  // so the unload that follows must cope with a control that has already gone.
  DestroyWindow(doomed);
  host.unload(vqui::kGuiUnload);
  bool restored = true;
  for (HWND control : controls) {
    restored = restored && !styled(control) && GetWindowLongPtrW(control, GWLP_WNDPROC) != 0;
  }
  checks.expect(restored, "after the interface unloads, every control has its own procedure back");
  SendMessageW(page.primary, WM_MOUSEMOVE, 0, 0);  // the control answers through its own procedure
  // The first callback releases the windows but keeps the state, so attach_control still finds a
  // palette.
  host.style(page.primary, "primary");
  checks.expect(styled(page.primary), "between the two unload calls the palette stays");
  // Each callback is repeated: this one releases the button styled just above, and the second
  // kUnload finds no state, so GDI+ is not shut down twice.
  host.unload(vqui::kGuiUnload);
  host.unload(vqui::kUnload);
  host.unload(vqui::kUnload);
  host.style(page.secondary, "secondary");
  checks.expect(!styled(page.secondary), "after the final unload Style does nothing");
  // Init pops the style first and the sentinel below it, so the sentinel has to be on the stack
  // before the style.
  host.push("vqui-sentinel");
  checks.expect(host.init(kStyle) == "1" && host.registrations() == 2, "a later Init starts over and registers again");
  host.unload(vqui::kUnload);
}

}  // namespace harness
