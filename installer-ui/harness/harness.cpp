// Drives vqui.dll as the installer does, inside a real Windows message loop
// (wine in the test suite), and checks the painted pixels against the
// geometry. Usage: harness <folder for the pictures> [scale]
// With "scale" it checks only a button at the display's own dots per inch.
#include <commctrl.h>

#include <cstdio>

#include "checks.h"

namespace harness {

// Every check ends up here, so the failure count and the printed lines agree. The detail is shown
// only on failure.
void Checks::expect(bool condition, const std::string& name, const std::string& detail) {
  if (condition) {
    std::printf("ok - %s\n", name.c_str());
  } else {
    ++failures_;
    std::printf("not ok - %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  }
  // Flushed after each line, so the report up to that point survives if a later check crashes the
  // process.
  std::fflush(stdout);
}

void Checks::expect_colour(const Picture& picture, int x, int y, vqui::Argb colour, const std::string& name) {
  const std::uint32_t found = picture.at(x, y);
  std::string detail = "(";
  detail += std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(found) + ", not " + hex(colour);
  expect(close_to(found, colour & 0xFFFFFF), name, detail);
}

// Passes when either row matches within the tolerance of close_to. The detail names the colours of
// both rows.
void Checks::expect_thin_line(const Picture& picture, int x, int y, vqui::Argb colour, const std::string& name) {
  const bool found = close_to(picture.at(x, y), colour & 0xFFFFFF) || close_to(picture.at(x, y + 1), colour & 0xFFFFFF);
  expect(found, name,
         "rows " + std::to_string(y) + " and " + std::to_string(y + 1) + " at column " + std::to_string(x) + " are " +
             hex(picture.at(x, y)) + " and " + hex(picture.at(x, y + 1)));
}

// The closing semicolon matters: check_init appends another "bg=" entry directly to this string.
const char kStyle[] =
    "bg=#FAF7F2; raised=#FFFFFF; line=#B8AE9F; strong=#8A8072; ink=#2B2620; muted=#6F665B; accent=#C4572F;"
    "primary=#2F6FC4; primaryHover=#2A5FA8; primaryPressed=#1F4A85; onPrimary=#FFFFFF; hover=#E4DCCF;"
    "pressed=#D2C6B4; track=#9FB7A0; focus=#2FC48A;";

// Takes the parsed palette without testing for failure, so kStyle has to stay a style string that
// parse_style accepts.
vqui::Palette test_palette() { return *vqui::parse_style(kStyle).palette; }

// Empties the queue and returns at once without waiting. wait_until adds the waiting between
// calls.
void pump_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Tells a styled control by the window property named "vqui", without calling into the library.
bool styled(HWND window) { return GetPropW(window, L"vqui") != nullptr; }

namespace {

// `box` holds left, top, width and height, not a right and bottom edge: {140, 10, 120, 40} spans
// columns 140 to 259.
HWND child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, RECT box) {
  return CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, box.left, box.top, box.right, box.bottom, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

Page make_page(HFONT font) {
  HWND window = CreateWindowExW(0, L"STATIC", L"vqui harness", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 420,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The initialisers follow the member order of Page, so a new control must be inserted at the
  // same place in both.
  Page page{window,
            child(window, L"BUTTON", L"Install", BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 120, 40}),
            child(window, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {140, 10, 120, 40}),
            child(window, L"BUTTON", L"Start Marrowlace", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 60, 220, 24}),
            child(window, L"BUTTON", L"Add a desktop icon", BS_AUTO3STATE, {240, 60, 220, 24}),
            child(window, L"STATIC", L"Licence", SS_NOTIFY, {10, 94, 200, 20}),
            child(window, L"STATIC", L"Show details", SS_NOTIFY, {220, 94, 200, 20}),
            child(window, L"STATIC", L"Back", SS_NOTIFY, {10, 120, 200, 20}),
            child(window, L"STATIC", L"Read me", SS_NOTIFY, {220, 120, 200, 20}),
            child(window, L"EDIT", L"C:\\Users\\knitter\\AppData\\Local\\Programs\\Marrowlace", ES_AUTOHSCROLL,
                  {10, 150, 420, 30}),
            child(window, L"msctls_progress32", L"", 0, {10, 200, 300, 20}),
            child(window, L"STATIC", L"", 0, {320, 200, 80, 20}),
            child(window, L"STATIC", L"", 0, {410, 200, 80, 20}),
            child(window, L"BUTTON", L"Nothing", BS_PUSHBUTTON, {10, 240, 0, 30})};
  // `bare_link` is left out on purpose, to have one link that was never given a font.
  for (HWND control : {page.primary, page.secondary, page.checkbox, page.tristate, page.link, page.link_down,
                       page.link_back, page.field, page.bar, page.label, page.other_label, page.empty}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  SetForegroundWindow(window);
  // Handles the messages caused by creating and showing the windows before any check samples a
  // control.
  pump_messages();
  return page;
}

}  // namespace harness

// The order of the steps matters: Style is tried before Init, the other checks rely on the palette
// check_init leaves behind, and unloading comes last.
int wmain(int argc, wchar_t** argv) {
  using namespace harness;
  const std::wstring out = argc > 1 ? argv[1] : L".";
  // The word is read from the second argument, so the picture folder must be given as well.
  const bool scale_only = argc > 2 && std::wstring(argv[2]) == L"scale";
  // Aware of its dots per inch, so that windows report the display's own.
  SetProcessDPIAware();
  // Registers the progress bar class, without which make_page could not create
  // `msctls_progress32`.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  Checks checks;
  InstallerHost host(L"vqui.dll");
  checks.expect(host.loaded(), "the library loads and exports Init, Style and Progress");
  // Without all three exports the later calls would go through null pointers.
  if (!host.loaded()) return 1;
  // A negative height asks for a character height of 13 pixels. Glyphs without antialiasing keep
  // blended edge pixels out of the column checks.
  HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma");
  const Page page = make_page(font);
  host.style(page.primary, "primary");
  checks.expect(!styled(page.primary), "Style before a successful Init leaves the control as it was");
  check_init(host, checks);
  if (!scale_only) check_controls(host, page, checks, out);
  check_scaled_button(host, page, checks, out);
  if (!scale_only) {
    check_progress(host, page, checks, out);
    check_unload(host, page, checks);
  }
  // The window goes first because its controls still use the font. `host` frees the library only
  // on return, when the controls are gone.
  DestroyWindow(page.window);
  DeleteObject(font);
  std::printf("%d failed\n", checks.failures());
  return checks.failures() == 0 ? 0 : 1;
}
