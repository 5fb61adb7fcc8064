#pragma once
// `license_api_request`: one request to the maker's web service through the
// service channel (service/service_request.h), run as a task. The argument
// `request` is {method, path, body?, bearer?, ifNoneMatch?}; the answer is
// {status, body, etag, retryAfter} for every status, a refusal a
// CommandError of kind "forbidden", "invalid", "offline" or "unavailable".

#include "core/command_table.h"

namespace marrowlace::core {

Reply license_api_request(const CommandCall& call);

// `fonts_api_get` {path, ifNoneMatch}: one GET of the font service
// (service/font_api.h), run as a task; answers the frame's raw bytes for
// every status, a refusal a CommandError of the same four kinds.
Reply fonts_api_get(const CommandCall& call);

// The account's access token in the desktop keyring, kept per service
// origin: `account_token_get` answers the token text or null,
// `account_token_set` takes `token`, `account_token_clear` removes it (none
// kept is no error); each answers null when done. With no keyring reachable
// within a few seconds, each is a CommandError of kind "unavailable".
Reply account_token_get(const CommandCall& call);
Reply account_token_set(const CommandCall& call);
Reply account_token_clear(const CommandCall& call);

// The service's signing keys (`service_public_keys`): the endpoint's table,
// a JSON object from key id to base64url Ed25519 key, answered as it stands
// (the interface checks each entry). `service_signature_check` takes
// `publicKey` and `signature` as unpadded base64url texts and `message`, the
// signed text (a JWS signing input is ASCII), and answers whether the signature is valid (service/signature.h); texts
// that do not decode are no valid signature, never a rejection.
Reply service_public_keys(const CommandCall& call);
Reply service_signature_check(const CommandCall& call);

}  // namespace marrowlace::core
