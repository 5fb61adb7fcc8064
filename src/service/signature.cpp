/*
 * Decodes the key and the signature into arrays of fixed size, then lets libsodium check the
 * signature over the raw message bytes; a failure at any step answers false.
 */
#include "service/signature.h"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace marrowlace::service {

namespace {

// Unpadded base64url into exactly `out.size()` bytes; libsodium refuses
// padding, other characters and leftover bits that are not zero.
template <std::size_t N>
bool decode_exact(std::string_view text, std::array<unsigned char, N>& out) {
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0) {
    return false;
  }
  // Because `end` is passed, libsodium may stop at a foreign character and still report success,
  // so the stop position is compared too.
  return length == N && end == text.data() + text.size();
}

}  // namespace

bool ed25519_signature_valid(std::string_view public_key, std::string_view message, std::string_view signature) {
  // Repeated calls are fine: a library already set up answers 1.
  if (sodium_init() < 0) return false;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
  std::array<unsigned char, crypto_sign_BYTES> sig{};
  if (!decode_exact(public_key, key) || !decode_exact(signature, sig)) return false;
  return crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                     key.data()) == 0;
}

}  // namespace marrowlace::service
