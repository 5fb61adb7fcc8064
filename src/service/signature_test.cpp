/*
 * Checks ed25519_signature_valid against published vectors and against inputs that a strict
 * verifier must refuse. The vectors are kept as hex, turned into bytes by from_hex and into the
 * text form the function takes by base64url, so a test can change single bytes in between.
 */
#include "service/signature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

namespace marrowlace::service {
namespace {

std::vector<unsigned char> from_hex(const std::string& hex) {
  // Two digits make one byte, so "d7" gives 215. Empty text gives no bytes, which is the message
  // of the first vector.
  std::vector<unsigned char> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

std::string base64url(const std::vector<unsigned char>& bytes) {
  // The macro's length includes the closing zero that libsodium writes: 32 bytes need 43
  // characters and a buffer of 44. The resize below cuts that zero off.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.find('\0'));
  return out;
}

std::string text_of(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// The three fields are hex texts, not raw bytes.
struct Vector {
  const char* key;
  const char* message;
  const char* signature;
};

// RFC 8032 section 7.1, tests 1 to 3.
constexpr Vector kRfc8032[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe246"
     "55141"
     "438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb"
     "00d"
     "291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc"
     "027"
     "beceea1ec40a"},
};

TEST(Ed25519Signature, AcceptsTheRfc8032Vectors) {
  for (const auto& v : kRfc8032) {
    EXPECT_TRUE(ed25519_signature_valid(base64url(from_hex(v.key)), text_of(from_hex(v.message)),
                                        base64url(from_hex(v.signature))))
        << v.signature;
  }
}

TEST(Ed25519Signature, RefusesChangedInputsAndSOfTheGroupOrderOrMore) {
  const auto& v = kRfc8032[1];
  const auto key = from_hex(v.key);
  const auto message = text_of(from_hex(v.message));
  auto signature = from_hex(v.signature);
  // S + L is the same scalar modulo L: a relaxed verifier accepts it, the strict form must not.
  const auto order = from_hex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
  auto high = signature;
  unsigned carry = 0;
  // S is the second half of the signature with its lowest byte first, so the carry runs upwards
  // from index 32. The first byte is 0x08 + 0xed = 0xf5 without a carry, the second 0x5a + 0xd3 =
  // 0x12d, which leaves 0x2d and carries 1.
  for (std::size_t i = 0; i < 32; ++i) {
    const unsigned sum = high[32 + i] + order[i] + carry;
    high[32 + i] = static_cast<unsigned char>(sum & 0xff);
    carry = sum >> 8;
  }
  // A carry left over would mean that the sum no longer fits 32 bytes and the case tests something
  // else.
  ASSERT_EQ(carry, 0u);
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), message, base64url(high)));

  auto flipped = signature;
  // Byte 5 lies in R, the first half, so S stays in range and the equation itself has to fail.
  flipped[5] ^= 1;
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), message, base64url(flipped)));
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), "other", base64url(signature)));
  // Texts that do not decode strictly to 32 and 64 bytes.
  EXPECT_FALSE(ed25519_signature_valid(base64url(key) + "=", message, base64url(signature)));
  // 42 characters hold at most 31 whole bytes.
  EXPECT_FALSE(ed25519_signature_valid(base64url(key).substr(1), message, base64url(signature)));
  // 87 characters would make 65 bytes, one more than a signature has.
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), message, base64url(signature) + "A"));
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), message, ""));
}

TEST(Ed25519Signature, RefusesASmallOrderKey) {
  // The identity point as key, R the identity and S = 0: the cofactorless equation holds for any message, so only
  // the refusal of small-order points keeps such a key from "signing" everything.
  std::vector<unsigned char> key(32, 0);
  // A point is stored as its y coordinate, lowest byte first, and the identity has y = 1.
  key[0] = 1;
  std::vector<unsigned char> signature(64, 0);
  signature[0] = 1;
  EXPECT_FALSE(ed25519_signature_valid(base64url(key), "any text", base64url(signature)));
}

}  // namespace
}  // namespace marrowlace::service
