#pragma once
// One running program: a later launch hands its command line and working
// folder to the running instance and ends with that instance's answer (0).

#include <functional>

#include "shell/app.h"
#include "shell/plugin.h"

namespace marrowlace::shell {

class SingleInstancePlugin final : public Plugin {
 public:
  using Callback = std::function<void(App&, const SecondLaunch&)>;
  explicit SingleInstancePlugin(Callback on_second_launch) : on_second_launch_(std::move(on_second_launch)) {}
  std::string_view name() const override { return "single-instance"; }
  ShellResult initialize(App& app, const nlohmann::ordered_json& settings) override;

 private:
  Callback on_second_launch_;
};

}  // namespace marrowlace::shell
