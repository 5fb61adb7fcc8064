/*
 * Picks out the command-line arguments whose scheme is configured. `initialize` publishes the
 * query for this launch's links, adds a listener that forwards later ones to the pages, then lets
 * `configure` fill the scheme list and the kept links. `handle_args` uses the same filter for
 * later launches, so it finds nothing until `configure` has run.
 */
#include "shell/plugins/deep_link.h"

#include "base/ascii.h"
#include "shell/app.h"
#include "shell/page_events.h"

namespace marrowlace::shell {

ShellResult DeepLinkPlugin::initialize(App& app, const nlohmann::ordered_json& settings) {
  // The interface asks for the links this launch was given.
  app.plugin_operations().add("deep-link", "get_current", {core::Runs::main, [this](const core::PluginCall&) {
                                                             return core::Reply::json(current_);
                                                           }});
  // Links of later launches reach the pages as they arrive.
  on_new_urls([&app](const std::vector<std::string>& urls) { emit_to_pages(app, "deep-link-new-url", urls); });
  return configure(settings, app.launch_args());
}

ShellResult DeepLinkPlugin::configure(const nlohmann::ordered_json& settings, const std::vector<std::string>& args) {
  // `contains` is asked before each lookup because reading a missing key of a const JSON object is
  // undefined.
  const auto* schemes = settings.is_object() && settings.contains("desktop") && settings["desktop"].is_object()
                            ? &settings["desktop"]
                            : nullptr;
  if (!schemes || !schemes->contains("schemes") || !(*schemes)["schemes"].is_array()) {
    return shell_error(ShellError::plugin_failed, "deep-link settings need desktop.schemes");
  }
  for (const auto& scheme : (*schemes)["schemes"]) {
    if (!scheme.is_string() || scheme.get<std::string>().empty()) {
      return shell_error(ShellError::plugin_failed, "deep-link schemes must be names");
    }
    // Kept in lower case because `links_in` lowers the scheme of each argument before comparing.
    schemes_.push_back(ascii_lowered(scheme.get<std::string>()));
  }
  // Runs after the schemes are read, since `links_in` compares against them. The first argument is
  // the program path and is skipped; the check for empty keeps `begin() + 1` inside the list.
  if (!args.empty()) current_ = links_in({args.begin() + 1, args.end()});
  return Done{};
}

std::vector<std::string> DeepLinkPlugin::links_in(const std::vector<std::string>& args) const {
  std::vector<std::string> links;
  for (const auto& arg : args) {
    const auto colon = arg.find(':');
    if (colon == std::string::npos) continue;
    const std::string scheme = ascii_lowered(arg.substr(0, colon));
    for (const auto& known : schemes_) {
      if (scheme == known) {
        links.push_back(arg);
        // One match is enough; going on would list the link twice if its scheme were configured
        // twice.
        break;
      }
    }
  }
  return links;
}

std::vector<std::string> DeepLinkPlugin::handle_args(const std::vector<std::string>& args) {
  auto links = links_in(args);
  // Listeners are not called for a launch without links.
  if (!links.empty()) {
    for (const auto& listener : listeners_) listener(links);
  }
  return links;
}

}  // namespace marrowlace::shell
