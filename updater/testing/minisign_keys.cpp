/*
 * Builds the two texts a minisign check reads, a public-key file and a ".sig" file, from a key
 * pair made on the spot. A key comes from `generate`, and the other methods then work on its id
 * and its two key arrays. Binary parts are joined into a line and encoded, and the finished text
 * is encoded once more, so both results carry base64 inside base64.
 */
#include "updater/testing/minisign_keys.h"

#include <vector>

#include "updater/minisign.h"

namespace marrowlace::updater::testing {

std::string base64(std::span<const std::uint8_t> bytes) {
  // The length macro counts the terminating NUL: 3 bytes need 4 characters, so the buffer holds 5
  // until the resize below. Empty input gives an empty string.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

MinisignKey MinisignKey::generate() {
  // `sodium_init` returns 1 when it already ran, so only a negative result is a failure; the key
  // is then all zeros.
  if (sodium_init() < 0) return {};
  MinisignKey key;
  randombytes_buf(key.id.data(), key.id.size());
  crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
  return key;
}

std::string MinisignKey::pubkey() const {
  std::vector<std::uint8_t> line = {'E', 'd'};
  line.insert(line.end(), id.begin(), id.end());
  line.insert(line.end(), public_key.begin(), public_key.end());
  return base64("untrusted comment: minisign public key\n" + base64(line) + "\n");
}

std::string MinisignKey::sign(std::span<const std::uint8_t> package, const std::string& trusted_comment,
                              const std::string& algorithm) const {
  std::array<std::uint8_t, crypto_sign_BYTES> signature{};
  if (algorithm == "ED") {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), package.data(), package.size(), nullptr, 0);
    crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), secret_key.data());
  } else {
    crypto_sign_detached(signature.data(), nullptr, package.data(), package.size(), secret_key.data());
  }
  // The algorithm text goes into the line as given, so anything other than "ED" signs the raw
  // bytes under its own name. With two letters the line is 2 + 8 + 64 = 74 bytes.
  std::vector<std::uint8_t> line(algorithm.begin(), algorithm.end());
  line.insert(line.end(), id.begin(), id.end());
  line.insert(line.end(), signature.begin(), signature.end());
  // The second signature covers the first one followed by the trusted comment, which ties the
  // comment to this package.
  std::vector<std::uint8_t> global_input(signature.begin(), signature.end());
  global_input.insert(global_input.end(), trusted_comment.begin(), trusted_comment.end());
  std::array<std::uint8_t, crypto_sign_BYTES> global{};
  crypto_sign_detached(global.data(), nullptr, global_input.data(), global_input.size(), secret_key.data());
  return base64("untrusted comment: signature from minisign secret key\n" + base64(line) +
                "\ntrusted comment: " + trusted_comment + "\n" + base64(global) + "\n");
}

std::string sig_file_text(const std::string& signature_base64) {
  const auto bytes = decode_base64(signature_base64);
  // Text that does not decode gives an empty string, not an error.
  return bytes ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

}  // namespace marrowlace::updater::testing
