/*
 * Starts, replaces and stops the one live session. A start takes a fresh number, which ends the
 * previous session, opens the engine with no lock held, and registers the new session only if the
 * counter still equals its number. Another start that came in between has moved the counter on,
 * and the older one is then refused.
 */
#include "listen/listen_sessions.h"

#include "listen/listen_request.h"

namespace marrowlace::listen {

namespace {

void stop_session(std::unique_ptr<ListenSession> session) {
  if (session) session->stop();
}

}  // namespace

ListenSessions::~ListenSessions() { stop_session(std::move(slot_)); }

std::uint64_t ListenSessions::new_session_number() {
  counter_.fetch_add(1);  // from here on the live session's sink is silent
  std::unique_ptr<ListenSession> previous;
  {
    const std::lock_guard lock(slot_mutex_);
    previous = std::move(slot_);
  }
  stop_session(std::move(previous));
  // The first start moves the counter from 0 to 1 and then to 2, and 2 is its number.
  return counter_.fetch_add(1) + 1;
}

Result<StartedSession, ListenFailure> ListenSessions::register_session(std::uint64_t number,
                                                                       std::unique_ptr<ListenSession> session) {
  // Asked before the session goes into the slot, as another thread may stop and destroy it from
  // then on.
  const ListenEngine engine = session->engine();
  std::unique_ptr<ListenSession> replaced;
  {
    const std::lock_guard lock(slot_mutex_);
    if (counter_.load() == number) {
      replaced = std::move(slot_);
      slot_ = std::move(session);
      slot_number_ = number;
    }
  }
  stop_session(std::move(replaced));
  // The move into the slot leaves this pointer null, so a session still held here was not
  // registered.
  if (session) {
    stop_session(std::move(session));
    return Error<ListenFailure>{ListenFailure::unavailable, "superseded while starting"};
  }
  return StartedSession{number, engine};
}

Result<StartedSession, ListenFailure> ListenSessions::start(std::string_view lang,
                                                            const std::vector<ListenCommand>& commands,
                                                            ListenEngineSystem& system, OutcomeEmitter emit) {
  if (!check_listen_lang(lang) || !check_listen_commands(commands)) {
    return Error<ListenFailure>{ListenFailure::unavailable, "bad language tag or commands"};
  }
  const std::uint64_t number = new_session_number();
  // The sink refers to counter_ without copying it, so it must not be called after this registry
  // is gone.
  auto sink = std::make_shared<const ListenSink>(std::move(emit), counter_, number);
  auto opened = system.open(lang, commands, std::move(sink));
  if (!opened) return opened.error();
  return register_session(number, std::move(opened).value());
}

void ListenSessions::stop(std::uint64_t session) {
  std::unique_ptr<ListenSession> stopped;
  {
    const std::lock_guard lock(slot_mutex_);
    // A newer start moves the counter before it empties the slot; in that gap the session is left
    // to that start.
    if (slot_ && slot_number_ == session && counter_.load() == session) {
      counter_.fetch_add(1);
      stopped = std::move(slot_);
    }
  }
  stop_session(std::move(stopped));
}

std::optional<ListenEngine> ListenSessions::probe(std::string_view lang, ListenEngineSystem& system) {
  if (!check_listen_lang(lang)) return std::nullopt;
  return system.available(lang);
}

ListenSessions& listen_sessions() {
  static ListenSessions sessions;
  return sessions;
}

}  // namespace marrowlace::listen
