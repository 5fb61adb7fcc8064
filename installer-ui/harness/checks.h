// The harness's report: one line per check, "ok - name" or "not ok - name:
// detail", and the number of failures as the exit status.
#pragma once

#include <windows.h>

#include <string>

#include "installer_host.h"
#include "palette.h"
#include "pixels.h"

namespace harness {

class Checks {
 public:
  void expect(bool condition, const std::string& name, const std::string& detail = {});
  // A pixel within a few steps of the palette colour.
  void expect_colour(const Picture& picture, int x, int y, vqui::Argb colour, const std::string& name);
  // A 1-pixel pen stroked along row y: wine's GDI+ draws thin pens on the
  // row below the one Windows fills, so either row holds the line.
  void expect_thin_line(const Picture& picture, int x, int y, vqui::Argb colour, const std::string& name);
  int failures() const { return failures_; }

 private:
  int failures_ = 0;
};

// The palette every check paints with: colours far enough apart to tell by sampling.
extern const char kStyle[];
vqui::Palette test_palette();

// The page of controls the checks style; `font` is given to all but `bare_link`.
struct Page {
  HWND window, primary, secondary, checkbox, tristate, link, link_down, link_back, bare_link, field, bar, label,
      other_label, empty;
};
Page make_page(HFONT font);

void pump_messages();
// Pumps messages until `done` holds or a generous deadline passes; answers `done`.
template <typename Done>
bool wait_until(Done done) {
  const DWORD deadline = GetTickCount() + 5000;
  while (!done()) {
    if (static_cast<int>(GetTickCount() - deadline) > 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    pump_messages();
  }
  return true;
}

bool styled(HWND window);

void check_init(InstallerHost& host, Checks& checks);
void check_controls(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out);
void check_progress(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out);
void check_scaled_button(InstallerHost& host, const Page& page, Checks& checks, const std::wstring& out);
void check_unload(InstallerHost& host, const Page& page, Checks& checks);

}  // namespace harness
