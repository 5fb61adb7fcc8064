#pragma once
// The program's whole configuration, fixed at build time and assembled once
// per run by build_app_context on the configuration thread.

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "config/access_table.h"
#include "config/asset_table.h"
#include "config/content_policy.h"
#include "config/permissions.h"

namespace marrowlace::config {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Keys as the shell also accepts them when the interface creates a window.
// Absent optionals take the shell's behaviour without the setting.
struct WindowSettings {
  std::string label;
  bool create = true;
  std::string url;  // a program page, e.g. "index.html"
  std::string title;
  double width = 800, height = 600;
  std::optional<double> min_width, min_height, max_width, max_height, x, y;
  bool center = false;
  std::optional<Rgba> background_color;
  bool drag_drop_enabled = true;
  bool resizable = true, maximizable = true, minimizable = true, closable = true;
  bool decorations = true, shadow = true;
  bool visible = true, focus = true, focusable = true;
  bool fullscreen = false, maximized = false, transparent = false;
  bool always_on_top = false, always_on_bottom = false, skip_taskbar = false, content_protected = false;
  bool incognito = false;
  bool zoom_hotkeys_enabled = false, browser_extensions_enabled = false, javascript_disabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
};

struct SemVer {
  unsigned major = 0, minor = 0, patch = 0;
  std::string pre, build;
  bool operator==(const SemVer&) const = default;
};

struct Url {
  std::string scheme, host;
  std::optional<unsigned> port;
  std::string path;
};

// clang-tidy 14 takes the implicit move constructor for one that may throw.
struct AppConfiguration {  // NOLINT(bugprone-exception-escape)
  std::optional<std::string> product_name;
  std::optional<std::string> version;
  std::string identifier;
  std::vector<WindowSettings> windows;
  std::optional<ContentPolicy> production_policy;
  std::optional<ContentPolicy> development_policy;
  std::optional<Url> dev_url;
  std::optional<std::string> frontend_dist;
  std::vector<std::string> packaging_icons;
  nlohmann::ordered_json plugins;  // plugin name -> its settings
};

struct ProgramIdentity {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string short_name;
};

inline constexpr int kWindowIconSide = 16;
using WindowIcon = std::array<std::uint8_t, std::size_t{kWindowIconSide} * kWindowIconSide * 4>;

// Owned by the shell after start-up; never changed.
struct AppContext {
  AppConfiguration configuration;
  ProgramIdentity identity;
  WindowIcon window_icon;
  std::unique_ptr<AssetSource> assets;
  AccessTable access_table;
  PermissionCatalogue permissions;
};

enum class ConfigError { unparsable_dev_url, unparsable_version, unresolvable_grant };

Result<SemVer, ConfigError> parse_semver(std::string_view text);
Result<Url, ConfigError> parse_url(std::string_view text);

// Assembles the configuration from constants of the build. Takes the asset
// table over without looking into it.
Result<AppContext, ConfigError> build_app_context(AssetTable assets);

// The product icon at window-icon size: 16 x 16 RGBA, rows top to bottom.
WindowIcon window_icon_pixels();

}  // namespace marrowlace::config
