#pragma once
// Opens web and mail addresses with the system instead of in the web view:
// a plain primary click on a link whose target is a new window, or a click
// with Ctrl or Shift held (never with Meta or Alt), to an http:, https:,
// mailto: or tel: address that no page handler took.

#include "shell/plugin.h"

namespace marrowlace::shell {

struct LinkClick {
  bool new_window;  // target "_blank"
  unsigned button;  // 1 is the primary button
  bool ctrl, shift, alt, meta;
  std::string_view uri;
};

// Whether the click goes to the system's handler.
bool opens_externally(const LinkClick& click);

class OpenerPlugin final : public Plugin {
 public:
  std::string_view name() const override { return "opener"; }
  ShellResult initialize(App&, const nlohmann::ordered_json&) override { return Done{}; }
  void window_created(App& app, Window& window) override;
};

}  // namespace marrowlace::shell
