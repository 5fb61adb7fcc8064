#pragma once
// Minisign signatures of update packages, checked with libsodium before the
// package may be kept, written or started. Both texts arrive as the standard
// base64 of the whole minisign file: the public-key file (comment line, key
// line) and the ".sig" file (comment, signature, trusted comment, global
// signature). "ED" signatures sign the package's BLAKE2b-512 digest; the
// older "Ed" ones sign the package itself and are still accepted.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "updater/updater_error.h"

namespace marrowlace::updater {

// Strict standard base64: padding required, no white space. The error is
// the decoder's fixed message.
Result<std::vector<std::uint8_t>, UpdaterError> decode_base64(std::string_view text);

// Nothing on success; otherwise a SignatureBase64, SignatureText or
// SignatureCheck failure with its fixed text.
UpdaterResult<Done> verify_minisign(std::span<const std::uint8_t> package, const std::string& signature_base64,
                                    const std::string& pubkey_base64);

}  // namespace marrowlace::updater
