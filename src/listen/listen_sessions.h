#pragma once
// One listening session at a time in the whole process. Every start and
// every stop of the live session moves the session counter on; a session's
// sink passes its outcomes on only while the counter still equals the
// session's number, so an old session is silent the moment it is
// superseded, even before its engine has finished stopping. The slot that
// holds the live session is changed only under its mutex, and sessions are
// always stopped outside it (a stop joins the engine's thread).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "listen/listen_types.h"

namespace marrowlace::listen {

// A listening session made by an engine.
class ListenSession {
 public:
  virtual ~ListenSession() = default;
  virtual ListenEngine engine() const = 0;
  // Stops recognition and releases everything; called once.
  virtual void stop() = 0;
};

// Where outcomes go: the session number and the outcome, from any thread.
using OutcomeEmitter = std::function<void(std::uint64_t session, const ListenOutcome& outcome)>;

// Shared by an engine's callbacks; callable from any thread.
class ListenSink {
 public:
  ListenSink(OutcomeEmitter emit, const std::atomic<std::uint64_t>& counter, std::uint64_t number)
      : emit_(std::move(emit)), counter_(counter), number_(number) {}
  void operator()(const ListenOutcome& outcome) const {
    if (counter_.load() == number_) emit_(number_, outcome);
  }

 private:
  OutcomeEmitter emit_;
  const std::atomic<std::uint64_t>& counter_;
  std::uint64_t number_;
};

using SharedSink = std::shared_ptr<const ListenSink>;
using OpenResult = Result<std::unique_ptr<ListenSession>, ListenFailure>;

// A recogniser: opens sessions on checked arguments and tells, without
// opening a microphone, whether it serves a language.
class ListenEngineSystem {
 public:
  virtual ~ListenEngineSystem() = default;
  virtual OpenResult open(std::string_view lang, const std::vector<ListenCommand>& commands, SharedSink sink) = 0;
  virtual std::optional<ListenEngine> available(std::string_view lang) = 0;
};

struct StartedSession {
  std::uint64_t session;
  ListenEngine engine;
};

class ListenSessions {
 public:
  ListenSessions() = default;
  ListenSessions(const ListenSessions&) = delete;
  ListenSessions& operator=(const ListenSessions&) = delete;
  ~ListenSessions();

  // Checks the arguments (`unavailable` when they fail), stops the live
  // session, then opens a new one. A session superseded while it opens is
  // stopped at once and answers `unavailable`.
  Result<StartedSession, ListenFailure> start(std::string_view lang, const std::vector<ListenCommand>& commands,
                                              ListenEngineSystem& system, OutcomeEmitter emit);
  // Stops the session with that number when it is the live one; any other
  // number changes nothing. Returns once the stop has finished.
  void stop(std::uint64_t session);
  // The engine that would serve the language; none for a bad tag.
  static std::optional<ListenEngine> probe(std::string_view lang, ListenEngineSystem& system);

 private:
  std::uint64_t new_session_number();
  Result<StartedSession, ListenFailure> register_session(std::uint64_t number, std::unique_ptr<ListenSession> session);

  std::atomic<std::uint64_t> counter_{0};
  std::mutex slot_mutex_;
  std::uint64_t slot_number_ = 0;
  std::unique_ptr<ListenSession> slot_;
};

// The process's one registry.
ListenSessions& listen_sessions();

}  // namespace marrowlace::listen
