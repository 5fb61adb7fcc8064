#pragma once
// A shell plugin: named, initialised once when the application is built
// (in registration order), told about each window it may want to hook.

#include <nlohmann/json.hpp>
#include <string_view>

#include "shell/shell_error.h"

namespace marrowlace::shell {

class App;
class Window;

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string_view name() const = 0;
  // `settings` is the plugin's entry of the built-in plugin settings, or null.
  virtual ShellResult initialize(App& app, const nlohmann::ordered_json& settings) = 0;
  virtual void window_created(App&, Window&) {}
};

}  // namespace marrowlace::shell
