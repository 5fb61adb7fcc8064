#pragma once
// The command protocol between the interface and the native side: a request
// names a command and carries a JSON payload of named arguments or raw bytes
// with text headers; the answer is JSON, raw bytes or a rejection.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/state_registry.h"
#include "files/file_error.h"
#include "models/model_error.h"
#include "service/service_error.h"
#include "speech/speech_error.h"

namespace marrowlace::core {

using Bytes = std::vector<std::uint8_t>;
using Headers = std::map<std::string, std::string, std::less<>>;  // names in lower case
using Payload = std::variant<nlohmann::json, Bytes>;

struct CommandRequest {
  std::string name;
  Payload payload;
  Headers headers;
};

// The kinds of refusal the command layer and the shell's own commands give.
// The file commands and the model commands have kind tables of their own
// (`files::FileErrorKind`, `models::ErrorKind`); the texts are what the
// interface reads, so they never change.
enum class CommandErrorKind : std::uint8_t {
  invalid,      // an argument the command cannot use
  notFound,     // a thing the command names is not there
  forbidden,    // a path or an action outside what the page may do
  failed,       // the command itself failed
  unavailable,  // this build lacks what the command needs
  other,
};

inline std::string_view kind_text(CommandErrorKind kind) {
  switch (kind) {
    case CommandErrorKind::invalid:
      return "invalid";
    case CommandErrorKind::notFound:
      return "notFound";
    case CommandErrorKind::forbidden:
      return "forbidden";
    case CommandErrorKind::failed:
      return "failed";
    case CommandErrorKind::unavailable:
      return "unavailable";
    case CommandErrorKind::other:
      return "other";
  }
  return "other";
}

// The rejection record of the program's commands; it travels as a JSON
// object with exactly the keys `kind` (first) and `message`. A rejection is
// made from a kind of one of the typed tables, never from a bare text.
class CommandError {
 public:
  CommandError(CommandErrorKind kind, std::string message) : CommandError(kind_text(kind), std::move(message)) {}
  CommandError(files::FileErrorKind kind, std::string message)
      : CommandError(files::kind_name(kind), std::move(message)) {}
  CommandError(models::ErrorKind kind, std::string message)
      : CommandError(models::kind_text(kind), std::move(message)) {}
  CommandError(service::ServiceErrorKind kind, std::string message)
      : CommandError(service::kind_text(kind), std::move(message)) {}
  CommandError(speech::SpeechErrorKind kind, std::string message)
      : CommandError(speech::kind_text(kind), std::move(message)) {}

  const std::string& kind() const { return kind_; }
  const std::string& message() const { return message_; }
  nlohmann::ordered_json to_json() const { return {{"kind", kind_}, {"message", message_}}; }

 private:
  CommandError(std::string_view kind, std::string message) : kind_(kind), message_(std::move(message)) {}

  std::string kind_;
  std::string message_;
};

struct Reply {
  enum class Kind { json, bytes, rejection };
  Kind kind = Kind::json;
  nlohmann::ordered_json value;  // the answer or the rejection (a text or a CommandError)
  Bytes bytes;

  static Reply json(nlohmann::ordered_json v) { return {Kind::json, std::move(v), {}}; }
  static Reply raw(Bytes b) { return {Kind::bytes, nullptr, std::move(b)}; }
  static Reply reject(std::string text) { return {Kind::rejection, std::move(text), {}}; }
  static Reply reject(const CommandError& error) { return {Kind::rejection, error.to_json(), {}}; }
};

// Answers one request exactly once; a later answer is dropped. One let go
// without an answer (its work dropped, as by a pool that ends before running
// it) answers that the command ended unanswered: the page never waits for
// an answer that cannot come.
class ReplyOnce {
 public:
  explicit ReplyOnce(std::function<void(Reply)> sink) : sink_(std::move(sink)) {}
  ~ReplyOnce() { send(Reply::reject(CommandError{CommandErrorKind::failed, "the command ended without an answer"})); }
  ReplyOnce(const ReplyOnce&) = delete;
  ReplyOnce& operator=(const ReplyOnce&) = delete;
  void send(Reply reply) {
    if (!sent_.exchange(true)) sink_(std::move(reply));
  }
  bool sent() const { return sent_.load(); }

 private:
  std::function<void(Reply)> sink_;
  std::atomic<bool> sent_{false};
};

// "main": on the window's thread inside the dispatcher; "task": on the pool
// for blocking work.
enum class Runs { main, task };

class Executor {
 public:
  virtual ~Executor() = default;
  virtual void post(std::function<void()> work) = 0;
};

// The system's shell as the program's own commands use it.
class SystemShell {
 public:
  virtual ~SystemShell() = default;
  // The folder of the program's resources, when it can be found.
  virtual std::optional<std::string> resource_folder() const = 0;
  // Opens a file with the system's default program for it; false on failure.
  virtual bool open_with_default_program(const std::string& path) const = 0;
};

// Sends an event to the program's pages; callable from any thread.
using EventSink = std::function<void(std::string_view event, const nlohmann::json& payload)>;

// What every command may reach: the application states, the system's shell,
// the pool for blocking work and the pages' events (none: events are
// dropped). Shared by running tasks, so it stays alive while any of them
// does.
struct CommandEnv {
  StateRegistry states;
  std::shared_ptr<const SystemShell> system;
  std::shared_ptr<Executor> tasks;
  EventSink emit;
};

}  // namespace marrowlace::core
