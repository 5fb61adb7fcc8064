#pragma once
// The command channel: every request of the interface is judged against the
// access table before anything of it is read beyond its name and sender;
// plugin operations ("<plugin>/<operation>") go to their plugin, everything
// else to the command handler.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "config/access_table.h"
#include "core/command.h"

namespace marrowlace::core {

// What a plugin operation is given: the request and the scopes of the
// grants that let it through.
struct PluginCall {
  const CommandRequest& request;
  config::ScopeLists command_scope;
  const config::ScopeLists& global_scope;
};

struct PluginOperation {
  Runs runs;
  std::function<Reply(const PluginCall&)> body;
};

// The operations the plugins publish, keyed by plugin and operation. A
// granted operation that no plugin publishes answers that it is not
// available.
class PluginOperations {
 public:
  void add(std::string plugin, std::string operation, PluginOperation op) {
    operations_[{std::move(plugin), std::move(operation)}] = std::move(op);
  }
  const PluginOperation* find(const config::CommandKey& key) const {
    const auto it = operations_.find(key);
    return it == operations_.end() ? nullptr : &it->second;
  }

 private:
  std::map<config::CommandKey, PluginOperation> operations_;
};

using InvokeHandler =
    std::function<bool(const std::shared_ptr<const CommandEnv>&, CommandRequest&, const std::shared_ptr<ReplyOnce>&)>;

struct SenderInfo {
  std::string window;   // label of the sending window; empty when unknown
  std::string webview;  // label of the sending web view
  bool local = false;   // the sending page is one of the program's own
};

struct IncomingRequest {
  std::string name;
  SenderInfo sender;
  Headers headers;  // names in lower case
  // Reads the body; called only for a request the table lets through, on
  // the pool for a "task" command (on the calling thread otherwise). None
  // when it cannot be read.
  std::function<std::optional<Bytes>()> read_body;
  std::shared_ptr<ReplyOnce> reply;
};

class Channel {
 public:
  Channel(const config::AccessTable& table, const PluginOperations& operations, InvokeHandler invoke,
          std::shared_ptr<const CommandEnv> env)
      : table_(table), operations_(operations), invoke_(std::move(invoke)), env_(std::move(env)) {}

  // Answers every request exactly once. The payload is JSON when the
  // request's content type is application/json, else raw bytes.
  void handle(IncomingRequest incoming) const;

 private:
  const config::AccessTable& table_;
  const PluginOperations& operations_;
  InvokeHandler invoke_;
  std::shared_ptr<const CommandEnv> env_;
};

// True when a request comes from a page of the program itself: the
// request's Origin is exactly the app origin and the sending web view shows
// a page of that origin.
bool from_program_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin);

}  // namespace marrowlace::core
