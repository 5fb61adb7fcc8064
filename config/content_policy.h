#pragma once
// Content security policies of program pages.

#include <map>
#include <string>
#include <string_view>

namespace marrowlace::config {

// Directive name -> its sources as one text, separated by single spaces.
// The order of directives carries no meaning.
using ContentPolicy = std::map<std::string, std::string, std::less<>>;

// The origin of the shell's command channel where a page cannot use the
// ipc: scheme directly; program pages must always be able to reach it.
inline constexpr std::string_view kCommandChannelHttpOrigin = "http://ipc.localhost";
// The development server that development builds load the interface from.
inline constexpr std::string_view kDevServerUrl = "http://localhost:1420/";
inline constexpr std::string_view kDevServerSocketOrigin = "ws://localhost:1420";

ContentPolicy production_policy(std::string_view service_origin);
ContentPolicy development_policy(std::string_view service_origin);

// "name sources; name sources" in the map's order.
std::string render_policy(const ContentPolicy& policy);

}  // namespace marrowlace::config
