#pragma once
// Minisign keys and signatures made in test code with libsodium, in the
// texts the updater receives: the base64 of a whole public-key file and of
// a whole ".sig" file.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace marrowlace::updater::testing {

std::string base64(std::span<const std::uint8_t> bytes);
inline std::string base64(const std::string& text) {
  return base64({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

struct MinisignKey {
  std::array<std::uint8_t, 8> id{};
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key{};

  static MinisignKey generate();
  // The `pubkey` setting: base64 of the public-key file.
  std::string pubkey() const;
  // The release entry's `signature`: base64 of the ".sig" file. `algorithm`
  // "ED" signs the BLAKE2b-512 digest, "Ed" the bytes themselves.
  std::string sign(std::span<const std::uint8_t> package, const std::string& trusted_comment = "timestamp:1 file:pkg",
                   const std::string& algorithm = "ED") const;
};

// The .sig file text of a base64 signature, and back, for tests that edit it.
std::string sig_file_text(const std::string& signature_base64);

}  // namespace marrowlace::updater::testing
