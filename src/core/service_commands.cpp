/*
 * Connects the page's commands to the service module. A missing or ill-typed argument rejects with
 * plain text, while a failure reported by the service module rejects with a CommandError of kind
 * and message. The shared ServiceEndpoint state supplies the target of the requests, the origin a
 * token is kept under and the table of signing keys; the signature check works from its arguments
 * alone.
 */
#include "core/service_commands.h"

#include <optional>
#include <string>

#include "core/command_args.h"
#include "service/account_keyring.h"
#include "service/font_api.h"
#include "service/service_request.h"
#include "service/signature.h"

namespace marrowlace::core {

namespace {

constexpr std::string_view kKey = "request";

// The request record, or the bridge's plain-text argument error: `method`
// and `path` texts, the others texts or null (absent counts as null);
// members the record does not know are ignored.
Result<service::ApiRequest, ArgError> take_request(const CommandRequest& request) {
  auto found = detail::lookup(request, kKey);
  if (!found) return found.error();
  const nlohmann::json* record = found.value();
  // An absent key has its own text, "missing required key request", distinct from the one for a
  // record of the wrong shape.
  if (record == nullptr) return detail::missing_key(request, kKey);
  // Dereferences `record`, so it may be called only after the null check above.
  const auto wrong = [&] { return detail::invalid(request, kKey, "an ApiRequest record", *record); };
  if (!record->is_object()) return wrong();
  // Returns a pointer into the request's own JSON, or null for an absent member, so nothing is
  // copied until the types have been checked.
  const auto text = [&](const char* name) -> const nlohmann::json* {
    const auto it = record->find(name);
    return it == record->end() ? nullptr : &*it;
  };
  const auto* method = text("method");
  const auto* path = text("path");
  if (method == nullptr || path == nullptr || !method->is_string() || !path->is_string()) return wrong();
  service::ApiRequest api{.method = method->get<std::string>(), .path = path->get<std::string>()};
  // Pairs each optional member's name with the field it fills. With {"bearer": null} the field
  // stays as constructed; with {"bearer": 1} the whole record is refused.
  for (const auto& [name, member] :
       {std::pair{"body", &api.body}, std::pair{"bearer", &api.bearer}, std::pair{"ifNoneMatch", &api.if_none_match}}) {
    const auto* value = text(name);
    if (value == nullptr || value->is_null()) continue;
    if (!value->is_string()) return wrong();
    *member = value->get<std::string>();
  }
  return api;
}

}  // namespace

Reply license_api_request(const CommandCall& call) {
  auto request = take_request(call.request);
  if (!request) return Reply::reject(request.error().message);
  auto answer = service::send_service_request(state_of<service::ServiceEndpoint>(call), request.value());
  if (!answer) return Reply::reject(CommandError{answer.error().code, answer.error().message});
  const auto& response = answer.value();
  // ordered_json keeps the order of insertion, so the reply is written as status, body, etag,
  // retryAfter and not sorted by key.
  nlohmann::ordered_json reply;
  reply["status"] = response.status;
  reply["body"] = response.body;
  reply["etag"] = response.etag ? nlohmann::ordered_json(*response.etag) : nullptr;
  reply["retryAfter"] = response.retry_after ? nlohmann::ordered_json(*response.retry_after) : nullptr;
  return Reply::json(std::move(reply));
}

Reply fonts_api_get(const CommandCall& call) {
  auto path = take<std::string>(call.request, "path");
  if (!path) return Reply::reject(path.error().message);
  // Optional, so a call without a stored tag is accepted; a value of another type is still an
  // argument error.
  auto if_none_match = take<std::optional<std::string>>(call.request, "ifNoneMatch");
  if (!if_none_match) return Reply::reject(if_none_match.error().message);
  auto frame = service::fonts_api_get(state_of<service::ServiceEndpoint>(call), path.value(), if_none_match.value());
  if (!frame) return Reply::reject(CommandError{frame.error().code, frame.error().message});
  return Reply::raw(std::move(frame).value());
}

Reply account_token_get(const CommandCall& call) {
  // Tokens are looked up by origin, so changing the endpoint's origin makes a token stored under
  // the old one no longer the one found.
  auto token = service::keyring_token_get(state_of<service::ServiceEndpoint>(call).origin);
  if (!token) return Reply::reject(CommandError{token.error().code, token.error().message});
  // No token kept is a null answer, while a keyring failure was rejected above, so the caller can
  // tell the two apart.
  return Reply::json(token.value() ? nlohmann::json(*token.value()) : nlohmann::json(nullptr));
}

Reply account_token_set(const CommandCall& call) {
  auto token = take<std::string>(call.request, "token");
  if (!token) return Reply::reject(token.error().message);
  auto stored = service::keyring_token_set(state_of<service::ServiceEndpoint>(call).origin, token.value());
  if (!stored) return Reply::reject(CommandError{stored.error().code, stored.error().message});
  return Reply::json(nullptr);
}

Reply account_token_clear(const CommandCall& call) {
  auto cleared = service::keyring_token_clear(state_of<service::ServiceEndpoint>(call).origin);
  if (!cleared) return Reply::reject(CommandError{cleared.error().code, cleared.error().message});
  return Reply::json(nullptr);
}

Reply service_public_keys(const CommandCall& call) {
  // The last argument turns exceptions off: text that does not parse gives a discarded value,
  // which is no object. Both "not json" and "[]" are therefore answered as {}.
  auto keys = nlohmann::json::parse(state_of<service::ServiceEndpoint>(call).public_keys, nullptr, false);
  return Reply::json(keys.is_object() ? std::move(keys) : nlohmann::json::object());
}

Reply service_signature_check(const CommandCall& call) {
  // The arguments are taken in this order and the first bad one is reported: a call with only
  // publicKey is told that message is missing.
  auto key = take<std::string>(call.request, "publicKey");
  if (!key) return Reply::reject(key.error().message);
  auto message = take<std::string>(call.request, "message");
  if (!message) return Reply::reject(message.error().message);
  auto signature = take<std::string>(call.request, "signature");
  if (!signature) return Reply::reject(signature.error().message);
  return Reply::json(service::ed25519_signature_valid(key.value(), message.value(), signature.value()));
}

}  // namespace marrowlace::core
