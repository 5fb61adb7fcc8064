#include "shell/plugins/webview_plugin.h"

#include "core/command_args.h"
#include "shell/app.h"
#include "shell/print_handler.h"
#include "shell/window.h"

namespace marrowlace::shell {

ShellResult WebviewPlugin::initialize(App& app, const nlohmann::ordered_json&) {
  app.plugin_operations().add(
      "webview", "print", {core::Runs::main, [&app](const core::PluginCall& call) {
                             Window* window = app.window("main");
                             if (!window || !window->web_view()) {
                               return core::Reply::reject("the window main is gone");
                             }
                             auto width = core::take<double>(call.request, "width");
                             if (!width) return core::Reply::reject(width.error().message);
                             auto height = core::take<double>(call.request, "height");
                             if (!height) return core::Reply::reject(height.error().message);
                             if (!is_print_paper(width.value(), height.value())) {
                               return core::Reply::reject(
                                   core::CommandError{core::CommandErrorKind::invalid, "not a paper size in points"});
                             }
                             print_page(window->web_view(), width.value(), height.value());
                             return core::Reply::json(nullptr);
                           }});
  return Done{};
}

}  // namespace marrowlace::shell
