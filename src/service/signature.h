#pragma once
// Ed25519 signatures of the service's signed documents (the remote settings,
// the font catalogue), checked with libsodium, the program's one signature
// library.

#include <string_view>

namespace marrowlace::service {

// Whether `signature` is a valid Ed25519 signature of `message` under
// `public_key`, in the strict form of RFC 8032 (S below the group order, a
// canonical key; libsodium also refuses small-order keys and R points). Key
// and signature are unpadded base64url texts, strictly decoded; a text that
// does not decode to 32 and 64 bytes is no valid signature.
bool ed25519_signature_valid(std::string_view public_key, std::string_view message, std::string_view signature);

}  // namespace marrowlace::service
