#pragma once
// The window group's operations. The access table grants them to the
// window "main" alone, so they act on that window:
//
// window/set_title {title}, window/destroy, window/is_fullscreen (a flag),
// window/set_fullscreen {fullscreen}, window/set_background_color {color}
// (a CSS colour such as "#1e2a3b", behind the page while it paints).
// Each answers null unless it says otherwise; without the window they
// refuse with "the window main is gone".

#include "shell/plugin.h"

namespace marrowlace::shell {

class WindowControlPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "window"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
};

}  // namespace marrowlace::shell
