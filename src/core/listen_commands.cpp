/*
 * Translates between the page's JSON and the listening module. Each handler takes its arguments
 * first and rejects with the argument error before it reaches a recogniser or the desktop.
 * listen_start gives the sessions a callback and answers with a session number; the outcomes then
 * travel through that callback and outcome_json to the page as events carrying the same number,
 * which is also what listen_stop takes.
 */
#include "core/listen_commands.h"

#include <array>

#include "base/diagnostics.h"
#include "core/command_args.h"
#include "listen/listen_sessions.h"
#include "listen/sound_settings.h"
#include "listen/sphinx_engine.h"

namespace marrowlace::core {

namespace detail {

// A command as {id, phrases} or as the pair [id, phrases].
template <>
struct Converter<listen::ListenCommand> {
  static std::string expected() { return "a command {id, phrases} or [id, phrases]"; }
  static std::optional<listen::ListenCommand> from(const nlohmann::json& v) {
    const nlohmann::json* id = nullptr;
    const nlohmann::json* phrases = nullptr;
    // An object may carry further members, which are ignored, but an array must have exactly two
    // items: ["next"] is refused, while ["next", ["next"]] gives the id and a list of one phrase.
    if (v.is_object() && v.contains("id") && v.contains("phrases")) {
      id = &v.at("id");
      phrases = &v.at("phrases");
    } else if (v.is_array() && v.size() == 2) {
      id = &v.at(0);
      phrases = &v.at(1);
    } else {
      return std::nullopt;
    }
    auto id_text = Converter<std::string>::from(*id);
    auto phrase_list = Converter<std::vector<std::string>>::from(*phrases);
    // One bad part refuses the whole command, so a list holding an ill-typed command becomes an
    // argument error and is not shortened.
    if (!id_text || !phrase_list) return std::nullopt;
    return listen::ListenCommand{std::move(*id_text), std::move(*phrase_list)};
  }
};

}  // namespace detail

namespace {

constexpr std::array<std::string_view, 2> kPanes = {"microphone", "speechRecognition"};

nlohmann::json outcome_json(const listen::ListenOutcome& outcome) {
  // The outcome is a variant: Heard and Ended carry details, and whatever is neither of them is
  // reported as a miss without any.
  if (const auto* heard = std::get_if<listen::Heard>(&outcome)) {
    return {{"type", "heard"},
            {"id", heard->id},
            {"phrase", heard->phrase},
            {"confidence", listen::confidence_name(heard->confidence)}};
  }
  if (const auto* ended = std::get_if<listen::Ended>(&outcome)) {
    return {{"type", "ended"}, {"reason", listen::failure_name(ended->reason)}};
  }
  return {{"type", "missed"}};
}

}  // namespace

Reply listen_start(const CommandCall& call) {
  auto lang = take<std::string>(call.request, "lang");
  if (!lang) return Reply::reject(lang.error().message);
  auto commands = take<std::vector<listen::ListenCommand>>(call.request, "commands");
  if (!commands) return Reply::reject(commands.error().message);
  // Copied here and captured by value, because the callback may run after this handler has
  // returned and must not refer back to `call`.
  auto emit = call.env.emit;
  auto started =
      listen::listen_sessions().start(lang.value(), commands.value(), listen::sphinx_engine(),
                                      [emit](std::uint64_t session, const listen::ListenOutcome& outcome) {
                                        auto event = outcome_json(outcome);
                                        // The trace has to come before the emit, which moves the
                                        // event away.
                                        trace("[listen] session " + std::to_string(session) + " " + event.dump());
                                        // `emit` may be empty; the outcome is then only traced.
                                        if (emit)
                                          emit("listen-event", {{"session", session}, {"event", std::move(event)}});
                                      });
  // A refused start rejects with the bare failure word, such as "unavailable", not with a
  // CommandError record.
  if (!started) return Reply::reject(std::string(listen::failure_name(started.error().code)));
  return Reply::json({{"session", started.value().session}, {"engine", listen::engine_name(started.value().engine)}});
}

Reply listen_stop(const CommandCall& call) {
  auto session = take<std::uint64_t>(call.request, "session");
  if (!session) return Reply::reject(session.error().message);
  listen::listen_sessions().stop(session.value());
  return Reply::json(nullptr);
}

Reply listen_available(const CommandCall& call) {
  auto lang = take<std::string>(call.request, "lang");
  if (!lang) return Reply::reject(lang.error().message);
  const auto engine = listen::ListenSessions::probe(lang.value(), listen::sphinx_engine());
  // Both branches are spelled as ordered_json to give the conditional one type; no engine for the
  // language is a null answer, not a rejection.
  return Reply::json(engine ? nlohmann::ordered_json(listen::engine_name(*engine)) : nlohmann::ordered_json(nullptr));
}

Reply listen_open_settings(const CommandCall& call) {
  auto pane = take<std::string>(call.request, "pane");
  if (!pane) return Reply::reject(pane.error().message);
  // The name is checked although both panes lead to the same place, so "camera" is rejected as
  // invalid before anything opens.
  if (std::ranges::find(kPanes, pane.value()) == kPanes.end()) {
    return Reply::reject(
        CommandError{CommandErrorKind::invalid,
                     "unknown variant `" + pane.value() + "`, expected `microphone` or `speechRecognition`"});
  }
  // Both panes are the sound settings: this system has no separate
  // speech-recognition privacy page.
  if (!listen::open_sound_settings()) return Reply::reject(std::string("unavailable: could not open Settings"));
  return Reply::json(nullptr);
}

}  // namespace marrowlace::core
