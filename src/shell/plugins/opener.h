#pragma once
// Opens web and mail addresses with the system instead of in the web view:
// a plain primary click on a link whose target is a new window, or a click
// with Ctrl or Shift held (never with Meta or Alt), to an http:, https:,
// mailto: or tel: address that no page handler took.
//
// Its operations: opener/open_url {url} opens an address that the
// operation's scope admits with the system's handler ("Not allowed to open
// url <address>" otherwise); opener/reveal_item_in_dir {paths} shows each
// existing item in the file manager (its folder opened where no file
// manager takes the request). Both answer null.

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
  ShellResult initialize(App& app, const nlohmann::ordered_json&) override;
  void window_created(App& app, Window& window) override;
};

}  // namespace marrowlace::shell
