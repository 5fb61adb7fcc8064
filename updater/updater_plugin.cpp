/*
 * Answers the updater's commands by turning their arguments into calls of the check, the download
 * and the installation. `configure` has to succeed first, because the operations read `settings_`
 * without testing it. A check stores the offered update and answers its id, a download takes that
 * id and stores the verified package under a second one, and an installation needs both. The table
 * behind the ids is shared by the operations; its lock is held only while the map is touched, not
 * during a transfer or an installation.
 */
#include "updater/updater_plugin.h"

#include "core/command_args.h"
#include "shell/app.h"
#include "shell/page_events.h"
#include "updater/program_installation.h"
#include "updater/update_download.h"
#include "updater/url.h"

namespace marrowlace::updater {

namespace {

// Only the text goes out; the kind of the failure stays behind, so the wording is all the
// interface can tell failures apart by.
core::Reply reject(const UpdaterFailure& failure) { return core::Reply::reject(failure.message); }

// Used for an id that is not in the table and for one of the wrong kind alike, since
// `find_resource` answers both with nothing.
UpdaterFailure invalid_resource(std::uint32_t rid) {
  return updater_error(UpdaterError::Shell, "The resource id " + std::to_string(rid) + " is invalid.");
}

// The `headers` argument: [name, value] pairs of strings, or null.
Result<std::optional<HeaderList>, core::ArgError> take_headers(const core::CommandRequest& request) {
  auto pairs = core::take<std::optional<std::vector<std::vector<std::string>>>>(request, "headers");
  if (!pairs) return pairs.error();
  // None is kept apart from an empty list: a download without a list sends the check's headers,
  // one with an empty list replaces them by nothing.
  if (!pairs.value()) return std::optional<HeaderList>{};
  HeaderList out;
  for (const auto& pair : *pairs.value()) {
    // `take` has made sure of lists of strings, but not of their length; ["x"] gets this far and
    // is refused here.
    if (pair.size() != 2) {
      return Error<core::ArgError>{core::ArgError::invalid,
                                   "invalid args `headers` for command `" + request.name +
                                       "`: each header must be a [name, value] pair of strings"};
    }
    out.emplace_back(pair[0], pair[1]);
  }
  return std::optional<HeaderList>{std::move(out)};
}

}  // namespace

// The overrides are written into a copy of the settings before parsing, so they pass the same
// checks as configured values. Members are assigned only after parsing succeeded; a failed call
// leaves the earlier settings and version as they were.
Result<Done, SettingsError> UpdaterPlugin::configure(const nlohmann::ordered_json& settings, SemVer running) {
  nlohmann::ordered_json effective = settings;
  // The braces make a list of one, which replaces the configured endpoints as a whole. Settings
  // that are not an object are left alone, as indexing them by name could throw, and go to the
  // parser as they are.
  if (overrides_.endpoint && effective.is_object()) effective["endpoints"] = {*overrides_.endpoint};
  if (overrides_.pubkey && effective.is_object()) effective["pubkey"] = *overrides_.pubkey;
  auto parsed = parse_updater_settings(effective);
  if (!parsed) return parsed.error();
  settings_ = std::move(parsed).value();
  running_ = std::move(running);
  return Done{};
}

shell::ShellResult UpdaterPlugin::initialize(shell::App& app, const nlohmann::ordered_json& settings) {
  const auto& v = app.context().identity.version;
  // A failure returns before any operation is registered, so none can run without settings.
  if (auto configured = configure(settings, SemVer{v.major, v.minor, v.patch, v.pre, v.build}); !configured) {
    return shell::shell_error(shell::ShellError::plugin_failed, configured.error().message);
  }
  // Done before the operations exist, thus before a download can be asked for through them. The
  // number removed is of no interest here.
  remove_abandoned_downloads(user_update_root());
  auto& operations = app.plugin_operations();
  // The handlers keep `this`, and the two below also a reference to `app`, so both must outlive
  // the registered operations.
  operations.add("updater", "check",
                 {core::Runs::task, [this](const core::PluginCall& call) { return check(call.request); }});
  operations.add("updater", "download", {core::Runs::task, [this, &app](const core::PluginCall& call) {
                                           return download(call.request, [&app](const nlohmann::ordered_json& e) {
                                             shell::emit_to_pages(app, "update-download", nlohmann::json(e));
                                           });
                                         }});
  // The settings and the installation are built anew for every call rather than once at the start.
  operations.add("updater", "install", {core::Runs::task, [this, &app](const core::PluginCall& call) {
                                          return install(call.request, program_install_settings(app, *settings_),
                                                         program_installation(app, overrides_));
                                        }});
  return Done{};
}

// Arguments are read one after the other and the first bad one rejects the command. All of this
// comes before `check_for_update`, so a refused command sends no request.
core::Reply UpdaterPlugin::check(const core::CommandRequest& request) {
  auto headers = take_headers(request);
  if (!headers) return core::Reply::reject(headers.error().message);
  auto timeout = core::take<std::optional<std::uint64_t>>(request, "timeout");
  if (!timeout) return core::Reply::reject(timeout.error().message);
  auto proxy = core::take<std::optional<std::string>>(request, "proxy");
  if (!proxy) return core::Reply::reject(proxy.error().message);
  auto target = core::take<std::optional<std::string>>(request, "target");
  if (!target) return core::Reply::reject(target.error().message);
  auto downgrades = core::take<std::optional<bool>>(request, "allowDowngrades");
  if (!downgrades) return core::Reply::reject(downgrades.error().message);

  Updater updater;
  for (const auto& [name, value] : headers.value().value_or(HeaderList{})) {
    if (!valid_header_name(name)) return reject(updater_error(UpdaterError::HttpRequest, kInvalidHeaderName));
    if (!valid_header_value(value)) return reject(updater_error(UpdaterError::HttpRequest, kInvalidHeaderValue));
    set_header(updater.headers, name, value);
  }
  updater.timeout_ms = timeout.value();
  // Parsing only tests the address; what is handed on is the text as given.
  if (proxy.value()) {
    auto url = parse_absolute_url(*proxy.value());
    if (!url) return reject(updater_error(UpdaterError::UrlParse, url.error().message));
    updater.proxy = proxy.value();
  }
  updater.target = target.value();
  updater.allow_downgrades = downgrades.value().value_or(false);
  updater.endpoints = settings_->endpoints;
  // Settings without endpoints are accepted by `configure`, so their absence is reported here,
  // when a check is asked for.
  if (updater.endpoints.empty()) return reject(updater_error(UpdaterError::NoEndpoints, kNoEndpoints));
  updater.running = running_;
  updater.platform = this_platform();
  updater.pubkey = settings_->pubkey;
  updater.trust = overrides_.trust;

  auto update = check_for_update(updater);
  if (!update) return reject(update.error());
  // Nothing newer is an answer, not a failure: null, with no entry in the table.
  if (!update.value()) return core::Reply::json(nullptr);
  // The `UpdateMetadata`, every key present, in this order.
  const Update& offered = *update.value();
  // The id is not known yet, but its key must be put in first because the object keeps the order
  // of insertion. The null is replaced below.
  nlohmann::ordered_json metadata = {{"rid", nullptr},
                                     {"currentVersion", offered.current_version},
                                     {"version", offered.version},
                                     {"date", offered.date ? nlohmann::ordered_json(*offered.date) : nullptr},
                                     {"body", offered.body ? nlohmann::ordered_json(*offered.body) : nullptr},
                                     {"rawJson", offered.raw_json}};
  // This moves the update that `offered` refers to, so the metadata must have been copied out of
  // it by now.
  metadata["rid"] = add_resource(std::move(*update.value()));
  return core::Reply::json(std::move(metadata));
}

core::Reply UpdaterPlugin::download(const core::CommandRequest& request, const DownloadEvents& emit) {
  auto rid = core::take<std::uint32_t>(request, "rid");
  if (!rid) return core::Reply::reject(rid.error().message);
  auto headers = take_headers(request);
  if (!headers) return core::Reply::reject(headers.error().message);
  auto timeout = core::take<std::optional<std::uint64_t>>(request, "timeout");
  if (!timeout) return core::Reply::reject(timeout.error().message);

  // A copy of the entry. The update stays in the table, so a failed download can be repeated with
  // the same id.
  auto copy = find_resource<Update>(rid.value());
  if (!copy) return reject(invalid_resource(rid.value()));
  // Headers given here replace the check's, which `check` tested itself, so only new ones need
  // testing.
  if (headers.value()) {
    if (auto checked = check_download_headers(*headers.value()); !checked) return reject(checked.error());
  }
  // The remaining options keep their defaults: the fixed maximum size and the user's update
  // folder.
  auto package = download_update(*copy, {headers.value(), timeout.value()}, emit);
  if (!package) return reject(package.error());
  return core::Reply::json(add_resource(DownloadedBytes{std::move(package).value()}));
}

core::Reply UpdaterPlugin::install(const core::CommandRequest& request, const InstallSettings& base,
                                   const Installation& installation) {
  auto update_rid = core::take<std::uint32_t>(request, "updateRid");
  if (!update_rid) return core::Reply::reject(update_rid.error().message);
  auto bytes_rid = core::take<std::uint32_t>(request, "bytesRid");
  if (!bytes_rid) return core::Reply::reject(bytes_rid.error().message);
  auto restart = core::take<std::optional<bool>>(request, "restartAfterInstall");
  if (!restart) return core::Reply::reject(restart.error().message);

  auto update = find_resource<Update>(update_rid.value());
  if (!update) return reject(invalid_resource(update_rid.value()));
  // The copy shares the mapped file with the table, so the bytes stay valid during the
  // installation whatever happens to the entry.
  auto package = find_resource<DownloadedBytes>(bytes_rid.value());
  if (!package) return reject(invalid_resource(bytes_rid.value()));
  InstallSettings settings = base;
  // Without the argument the relaunch setting of `base` stands; an explicit false switches it off.
  if (restart.value()) settings.relaunch = *restart.value();
  auto installed = install_package(package->bytes(), update->version, settings, installation);
  if (!installed) return reject(installed.error());
  {
    // Reached only after success, as a failure has returned above with the entry in place. The
    // local `package` still holds the file, which therefore outlasts the erase until this function
    // returns.
    const std::lock_guard lock(resources_lock_);
    resources_.erase(bytes_rid.value());
  }
  return core::Reply::json(nullptr);
}

// Answers a copy made under the lock, so callers hold no reference into the map. The kind is
// tested first because `std::get` throws on the other one: a package's id given to `download`
// finds nothing.
template <typename T>
std::optional<T> UpdaterPlugin::find_resource(std::uint32_t rid) {
  const std::lock_guard lock(resources_lock_);
  const auto it = resources_.find(rid);
  if (it == resources_.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
  return std::get<T>(it->second);
}

// Both kinds draw from one counter, so an update and a package get different ids, and the id of an
// installed package is not handed to the next entry. Taking the number under the lock keeps two
// commands from getting the same one.
std::uint32_t UpdaterPlugin::add_resource(std::variant<Update, DownloadedBytes> resource) {
  const std::lock_guard lock(resources_lock_);
  const std::uint32_t id = next_id_++;
  resources_.emplace(id, std::move(resource));
  return id;
}

UpdaterBuilder new_updater_builder() { return {}; }

}  // namespace marrowlace::updater
