#pragma once
// The account's access token in the desktop keyring (the Secret Service,
// through libsecret): one secret per service origin, under a fixed schema.
// Every call is bounded by a deadline, so a keyring that never answers (a
// locked collection waiting on a prompt, a bus that does not reply) reads as
// unavailable instead of holding the caller. The token is never logged.

#include <chrono>
#include <optional>
#include <string>

#include "service/service_error.h"

namespace marrowlace::service {

constexpr std::chrono::milliseconds kKeyringDeadline{5000};

// The stored token, or nullopt when none is kept for `origin`; an
// "unavailable" error when no keyring answers.
Result<std::optional<std::string>, ServiceErrorKind> keyring_token_get(
    const std::string& origin, std::chrono::milliseconds deadline = kKeyringDeadline);

Result<Done, ServiceErrorKind> keyring_token_set(const std::string& origin, const std::string& token,
                                                 std::chrono::milliseconds deadline = kKeyringDeadline);

// Removes the token kept for `origin`; removing none is no error.
Result<Done, ServiceErrorKind> keyring_token_clear(const std::string& origin,
                                                   std::chrono::milliseconds deadline = kKeyringDeadline);

}  // namespace marrowlace::service
