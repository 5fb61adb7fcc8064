/*
 * Answers the voice list and speaks single phrases by way of the speech library, turning its
 * failures into command rejections. A phrase passes through argument reading and content checks
 * before it draws a number from the process-wide counter, and is spoken under that number.
 */
#include "core/speech_commands.h"

#include <exception>

#include "core/command_args.h"
#include "core/process_values.h"
#include "speech/utterance.h"

namespace marrowlace::core {

namespace {

Reply unavailable(std::string message) {
  return Reply::reject(CommandError{CommandErrorKind::unavailable, std::move(message)});
}

}  // namespace

Reply speech_voices(const CommandCall&) {
  auto voices = speech::list_voices(speech::system_speech());
  if (!voices) return unavailable(speech::failure_message(voices.error()));
  auto answer = nlohmann::ordered_json::array();
  for (const auto& voice : voices.value())
    answer.push_back({{"id", voice.id}, {"name", voice.name}, {"lang", voice.lang}});
  return Reply::json(std::move(answer));
}

Reply speech_speak(const CommandCall& call) {
  auto text = take<std::string>(call.request, "text");
  // Arguments of the wrong form reject with bare text; a request that fails the content check
  // below rejects with a kind and a message.
  if (!text) return Reply::reject(text.error().message);
  auto voice = take<std::optional<std::string>>(call.request, "voice");
  if (!voice) return Reply::reject(voice.error().message);
  auto rate = take<double>(call.request, "rate");
  if (!rate) return Reply::reject(rate.error().message);
  auto request = speech::check_request(std::move(text).value(), std::move(voice).value(), rate.value());
  if (!request) return Reply::reject(CommandError{CommandErrorKind::invalid, request.error().message});
  // fetch_add returns the old value, so one is added to get the number just drawn: a counter at 7
  // moves to 8 and the phrase holds 8. Drawing it earlier would let a refused phrase supersede the
  // one playing.
  const speech::Utterance utterance{speech_generation, speech_generation.fetch_add(1) + 1};
  try {
    auto outcome = speech::speak(request.value(), utterance, speech::system_speech());
    if (!outcome) {
      const auto& failure = outcome.error();
      return Reply::reject(CommandError{speech::failure_kind(failure.code), speech::failure_message(failure)});
    }
    return Reply::json(speech::outcome_text(outcome.value()));
  } catch (const std::exception& failure) {
    return unavailable(failure.what());
  }
}

}  // namespace marrowlace::core
