#pragma once
// Download tickets and file bytes for the store tests, made the way the
// stand-in maker service makes them (store.mjs).

#include <sodium.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/store_ticket.h"

namespace marrowlace::service::testing {

// Bytes 0, 1, ... 250, 0, 1, ...
inline std::string pattern_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

inline std::string base64url(std::string_view bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(text.size() - 1);  // the closing NUL
  return text;
}

// The fields of a ticket for `bytes`, listing "L1" version 3 unless changed.
inline nlohmann::json ticket_fields(std::string_view bytes, const std::string& listing = "L1") {
  return {{"listingId", listing},
          {"version", 3},
          {"shapeId", "round"},
          {"sizeId", "m"},
          {"role", "native_pattern"},
          {"sha256", sha256_hex(bytes)},
          {"byteCount", bytes.size()},
          {"mediaType", "application/octet-stream"},
          {"fileSchema", 1}};
}

inline std::string ticket_text(const nlohmann::json& fields) { return base64url(fields.dump()); }

}  // namespace marrowlace::service::testing
