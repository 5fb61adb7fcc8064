#pragma once
// The web view group's operations, granted to the window "main" alone:
//
// webview/print {width, height}: prints the window's page on paper of
// width × height points with no margins, through the system print dialog
// (shell/print_handler.h). Answers null once the print is asked for (the
// dialog and the job follow); paper that is not a number in (0, 14400] a
// side is refused as "invalid"; without the window it refuses with "the
// window main is gone".
//
// webview/snapshot {maxWidth}: the picture of the window's page as the web
// view draws it, scaled down to at most maxWidth (1 … 4096) pixels wide, as
// PNG bytes (shell/snapshot.h). The page hides what it wants left out
// before it asks. A width out of range is "invalid"; no picture within
// 10 s, or none at all, is "failed".

#include "shell/plugin.h"

namespace marrowlace::shell {

class WebviewPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "webview"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
};

}  // namespace marrowlace::shell
