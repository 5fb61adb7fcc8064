/*
 * Assembles the program's configuration from build constants and provides the strict version and
 * address parsers it needs. build_app_context fills the settings, passes the development address
 * and the version text through the parsers, resolves the grants and finally moves everything into
 * one AppContext. The first step that fails ends the assembly with its error, so no partly filled
 * context is returned.
 */
#include "config/app_context.h"

#include <charconv>

#include "config/build_settings.h"

namespace marrowlace::config {

namespace {

constexpr char kProductName[] = "Marrowlace";
constexpr char kVersionText[] = "1.0.2";
constexpr char kIdentifier[] = "com.orlendale.marrowlace";
constexpr char kDescription[] = "Marrowlace - crochet & needlework graphing app";

// Accepts plain decimal digits only. "0" passes but "01" does not; from_chars takes no sign for an
// unsigned value, reports overflow through ec, and leaves end short of the text on input such as
// "1x".
std::optional<unsigned> parse_number(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Checks dot-separated parts, none of which may be empty: "beta.1" passes, while ".1", "1." and
// "a..b" do not.
bool is_identifier_text(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.';
    if (!ok) return false;
  }
  return text.front() != '.' && text.back() != '.' && text.find("..") == std::string_view::npos;
}

WindowSettings main_window() {
  WindowSettings w;
  // Must stay equal to the window label passed to resolve_grants below; under another label the
  // window's commands would be refused.
  w.label = "main";
  w.create = true;
  w.url = "index.html";
  w.title = kProductName;
  w.width = 1280;
  w.height = 800;
  w.min_width = 960;
  w.min_height = 640;
  w.center = true;
  w.background_color = Rgba{242, 236, 225, 255};
  w.drag_drop_enabled = false;
  w.incognito = false;
  w.use_https_scheme = false;
  return w;
}

nlohmann::ordered_json plugin_settings() {
  nlohmann::ordered_json plugins;
  // The JSON library turns a brace list into an object when each element is a pair that starts
  // with a string, and into an array otherwise. So "schemes" holds the array ["marrowlace"].
  plugins["deep-link"] = {{"desktop", {{"schemes", {"marrowlace"}}}}};
  nlohmann::ordered_json updater;
  // The double-brace placeholders stay literal text; nothing here fills them in.
  updater["endpoints"] = {std::string(build::kServiceOrigin) +
                          "/api/v1/updates/{{target}}/{{arch}}/{{current_version}}"};
  updater["pubkey"] = build::kUpdaterPubkey;
  updater["windows"] = {{"installMode", "passive"}};
  plugins["updater"] = std::move(updater);
  return plugins;
}

}  // namespace

// Cuts from the back: "2.10.0-beta.1+abc" first gives up build "abc", then pre "beta.1", leaving
// "2.10.0" for the number loop. The plus goes first because build text may itself contain a
// hyphen.
Result<SemVer, ConfigError> parse_semver(std::string_view text) {
  const Error<ConfigError> bad{ConfigError::unparsable_version, "invalid version text: " + std::string(text)};
  SemVer v;
  std::string_view core = text;
  if (auto plus = core.find('+'); plus != std::string_view::npos) {
    v.build = std::string(core.substr(plus + 1));
    core = core.substr(0, plus);
    if (!is_identifier_text(v.build)) return bad;
  }
  if (auto dash = core.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(core.substr(dash + 1));
    core = core.substr(0, dash);
    if (!is_identifier_text(v.pre)) return bad;
  }
  std::array<unsigned*, 3> parts = {&v.major, &v.minor, &v.patch};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto dot = core.find('.');
    const bool last = i + 1 == parts.size();
    if (last != (dot == std::string_view::npos)) return bad;
    auto n = parse_number(core.substr(0, dot));
    if (!n) return bad;
    *parts[i] = *n;
    core = last ? std::string_view{} : core.substr(dot + 1);
  }
  return v;
}

Result<Url, ConfigError> parse_url(std::string_view text) {
  const Error<ConfigError> bad{ConfigError::unparsable_dev_url, "invalid address: " + std::string(text)};
  const auto colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return bad;
  Url url;
  url.scheme = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 3);
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  url.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  if (const auto port_at = authority.rfind(':'); port_at != std::string_view::npos) {
    auto port = parse_number(authority.substr(port_at + 1));
    // 99999 fits an unsigned but exceeds the highest port number; an empty port after the colon is
    // refused by parse_number.
    if (!port || *port > 65535) return bad;
    url.port = *port;
    authority = authority.substr(0, port_at);
  }
  if (authority.empty()) return bad;
  url.host = std::string(authority);
  return url;
}

Result<AppContext, ConfigError> build_app_context(AssetTable assets) {
  AppConfiguration configuration;
  configuration.product_name = kProductName;
  configuration.version = kVersionText;
  configuration.identifier = kIdentifier;
  configuration.windows.push_back(main_window());
  configuration.production_policy = production_policy(build::kServiceOrigin);
  configuration.development_policy = development_policy(build::kServiceOrigin);

  auto dev_url = parse_url(kDevServerUrl);
  if (!dev_url) return dev_url.error();
  configuration.dev_url = std::move(dev_url).value();

  configuration.frontend_dist = "../dist";
  configuration.packaging_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                                   "icons/icon.ico"};
  configuration.plugins = plugin_settings();

  auto version = parse_semver(kVersionText);
  if (!version) return version.error();

  PermissionCatalogue permissions = build_permission_catalogue();
  // Has to run before permissions is moved into the context below.
  auto access_table = resolve_grants(permissions, program_grants(build::kServiceOrigin), {"main"});
  if (!access_table) return Error<ConfigError>{ConfigError::unresolvable_grant, access_table.error().message};

  // Aggregate initialisation goes by position, so this order must follow the members of
  // AppContext.
  AppContext context{
      std::move(configuration),
      ProgramIdentity{kProductName, std::move(version).value(), build::kMakerName, kDescription, "marrowlace"},
      window_icon_pixels(),
      std::make_unique<TableAssetSource>(std::move(assets)),
      std::move(access_table).value(),
      std::move(permissions),
  };
  return context;
}

}  // namespace marrowlace::config
