#include "core/channel.h"

#include "core/command_table.h"
#include "core/dispatcher.h"

namespace marrowlace::core {

namespace {

bool is_json(const Headers& headers) {
  const auto it = headers.find("content-type");
  if (it == headers.end()) return false;
  const std::string_view type = it->second;
  return type.substr(0, type.find(';')) == "application/json";
}

using Dispatch = std::function<void(CommandRequest&, const std::shared_ptr<ReplyOnce>&)>;

// Reads and parses the body of a request the table let through; answers
// the rejection itself and gives nothing when the body cannot be taken.
std::optional<CommandRequest> read_request(IncomingRequest& incoming) {
  auto body = incoming.read_body();
  if (!body) {
    incoming.reply->send(Reply::reject("the body of " + incoming.name + " could not be read"));
    return std::nullopt;
  }
  CommandRequest request{incoming.name, std::move(*body), std::move(incoming.headers)};
  if (is_json(request.headers)) {
    const auto& bytes = std::get<Bytes>(request.payload);
    nlohmann::json parsed = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded() && !bytes.empty()) {
      incoming.reply->send(Reply::reject("command " + incoming.name + " was sent a payload that is not JSON"));
      return std::nullopt;
    }
    request.payload = bytes.empty() ? nlohmann::json(nullptr) : std::move(parsed);
  }
  return request;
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

  // What takes the request once its body is read. It keeps its own copies:
  // it may run on the pool after this channel is gone.
  Runs runs = Runs::main;
  Dispatch dispatch;
  if (!key.plugin.empty()) {
    const PluginOperation* op = operations_.find(key);
    if (op) runs = op->runs;
    dispatch = [env = env_, op = op ? std::optional(*op) : std::nullopt,
                scope = config::command_scope(table_, grants.value()),
                global = config::global_scope(table_, key.plugin)](CommandRequest& request,
                                                                   const std::shared_ptr<ReplyOnce>& reply) {
      if (!op) {
        reply->send(Reply::reject("plugin operation " + request.name + " is not available yet"));
        return;
      }
      auto owned = std::make_shared<const CommandRequest>(std::move(request));
      run_body(
          op->runs, env, owned->name,
          [body = op->body, owned, scope, global] {
            return body(PluginCall{*owned, scope, global});
          },
          reply);
    };
  } else {
    if (const CommandSpec* spec = find_command(incoming.name)) runs = spec->runs;
    dispatch = [env = env_, invoke = invoke_](CommandRequest& request, const std::shared_ptr<ReplyOnce>& reply) {
      if (!invoke || !invoke(env, request, reply)) reply->send(Reply::reject("Command " + request.name + " not found"));
    };
  }

  // A task's body may be large: it is read on the pool, so the main thread
  // never waits on it; a "main" command's is read here, in arrival order.
  auto deliver = [incoming = std::move(incoming), dispatch = std::move(dispatch)]() mutable {
    auto request = read_request(incoming);
    if (request) dispatch(*request, incoming.reply);
  };
  if (runs == Runs::task) {
    env_->tasks->post(std::move(deliver));
  } else {
    deliver();
  }
}

bool from_program_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin) {
  return !app_origin.empty() && origin_header == app_origin && page_uri.size() > app_origin.size() &&
         page_uri.starts_with(app_origin) && page_uri[app_origin.size()] == '/';
}

}  // namespace marrowlace::core
