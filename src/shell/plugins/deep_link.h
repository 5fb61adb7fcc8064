#pragma once
// Links of the program's own schemes (`marrowlace:`) given on a command line.
// The links of this launch are kept for the interface to ask for; links of
// later launches go to the new-URL listeners.

#include <functional>
#include <string>
#include <vector>

#include "shell/plugin.h"

namespace marrowlace::shell {

class DeepLinkPlugin final : public Plugin {
 public:
  using Listener = std::function<void(const std::vector<std::string>& urls)>;

  std::string_view name() const override { return "deep-link"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json& settings) override;
  // Reads the scheme list and finds the links among this launch's arguments
  // (the program path first).
  ShellResult configure(const nlohmann::ordered_json& settings, const std::vector<std::string>& launch_args);

  const std::vector<std::string>& schemes() const { return schemes_; }
  // The links among this launch's arguments.
  const std::vector<std::string>& current_links() const { return current_; }
  // Reads each argument as a link and tells the listeners about those of a
  // configured scheme; returns them.
  std::vector<std::string> handle_args(const std::vector<std::string>& args);
  void on_new_urls(Listener listener) { listeners_.push_back(std::move(listener)); }

  // The links of a configured scheme among `args`, in order.
  std::vector<std::string> links_in(const std::vector<std::string>& args) const;

 private:
  std::vector<std::string> schemes_;
  std::vector<std::string> current_;
  std::vector<Listener> listeners_;
};

}  // namespace marrowlace::shell
