#pragma once
// The web view group's operation, granted to the window "main" alone:
//
// webview/print {width, height}: prints the window's page on paper of
// width × height points with no margins, through the system print dialog
// (shell/print_handler.h). Answers null once the print is asked for (the
// dialog and the job follow); paper that is not a number in (0, 14400] a
// side is refused as "invalid"; without the window it refuses with "the
// window main is gone".

#include "shell/plugin.h"

namespace marrowlace::shell {

class WebviewPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "webview"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
};

}  // namespace marrowlace::shell
