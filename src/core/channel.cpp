#include "core/channel.h"

#include "core/dispatcher.h"

namespace marrowlace::core {

namespace {

bool is_json(const Headers& headers) {
  const auto it = headers.find("content-type");
  if (it == headers.end()) return false;
  const std::string_view type = it->second;
  return type.substr(0, type.find(';')) == "application/json";
}

}  // namespace

void Channel::handle(IncomingRequest incoming) const {
  const config::CommandKey key = config::command_key(incoming.name);
  const config::Sender sender{incoming.sender.window, incoming.sender.webview, incoming.sender.local};
  auto grants = config::judge(table_, key, sender);
  if (!grants) {
    incoming.reply->send(Reply::reject(grants.error().message));
    return;
  }

  auto body = incoming.read_body();
  if (!body) {
    incoming.reply->send(Reply::reject("the body of " + incoming.name + " could not be read"));
    return;
  }
  CommandRequest request{incoming.name, std::move(*body), std::move(incoming.headers)};
  if (is_json(request.headers)) {
    const auto& bytes = std::get<Bytes>(request.payload);
    nlohmann::json parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() && !bytes.empty()) {
      incoming.reply->send(Reply::reject("command " + incoming.name + " was sent a payload that is not JSON"));
      return;
    }
    request.payload = bytes.empty() ? nlohmann::json(nullptr) : std::move(parsed);
  }

  if (!key.plugin.empty()) {
    const PluginOperation* op = operations_.find(key);
    if (!op) {
      incoming.reply->send(Reply::reject("plugin operation " + incoming.name + " is not available yet"));
      return;
    }
    // A task keeps its own copies: it may outlive this channel.
    auto owned = std::make_shared<const CommandRequest>(std::move(request));
    run_body(
        op->runs, env_, incoming.name,
        [body = op->body, owned, scope = config::command_scope(table_, grants.value()),
         global = config::global_scope(table_, key.plugin)] {
          return body(PluginCall{*owned, scope, global});
        },
        incoming.reply);
    return;
  }
  if (!invoke_ || !invoke_(env_, request, incoming.reply)) {
    incoming.reply->send(Reply::reject("Command " + incoming.name + " not found"));
  }
}

bool from_program_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin) {
  return !app_origin.empty() && origin_header == app_origin && page_uri.size() > app_origin.size() &&
         page_uri.starts_with(app_origin) && page_uri[app_origin.size()] == '/';
}

}  // namespace marrowlace::core
