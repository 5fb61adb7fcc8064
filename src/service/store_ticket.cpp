/*
 * Turns a ticket's text into its fields and derives from them the name its file has in the store.
 * read_store_ticket decodes, parses and then takes the fields, and returns nothing at the first
 * step that fails. cache_name hashes the identity text, which leaves out the byte count and media
 * type, so tickets that differ only in those share a name.
 */
#include "service/store_ticket.h"

#include <sodium.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace marrowlace::service {

namespace {

// Upper case is refused because the digest is later compared as text with the output of
// sha256_hex, which is lower case.
bool is_digest(const std::string& text) {
  return text.size() == 64 &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> base64url_decoded(std::string_view text) {
  // Four characters hold three bytes, and the extra three cover an incomplete last group: 7
  // characters decode to 5 bytes and get a buffer of 6.
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // The decoder stops at the first character outside the alphabet and can still report success, so
  // `end` must also be at the end of the text. This is what refuses a trailing "=".
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

}  // namespace

std::optional<StoreTicket> read_store_ticket(std::string_view document) {
  if (document.empty() || document.size() > kLongestTicket) return std::nullopt;
  const auto text = base64url_decoded(document);
  if (!text) return std::nullopt;
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object and
  // so fails the next test.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto string_field = [&](const char* name, std::string& into) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return false;
    into = it->get<std::string>();
    return true;
  };
  const auto count_field = [&](const char* name, std::uint64_t& into) {
    const auto it = json.find(name);
    // The parser stores only non-negative whole numbers within 64 bits as unsigned, so -1, 1.5 and
    // larger numbers are refused here.
    if (it == json.end() || !it->is_number_unsigned()) return false;
    into = it->get<std::uint64_t>();
    return true;
  };
  StoreTicket ticket;
  if (!string_field("listingId", ticket.listing_id) || !count_field("version", ticket.version) ||
      !string_field("shapeId", ticket.shape_id) || !string_field("sizeId", ticket.size_id) ||
      !string_field("role", ticket.role) || !string_field("sha256", ticket.sha256) ||
      !count_field("byteCount", ticket.byte_count) || !string_field("mediaType", ticket.media_type) ||
      !is_digest(ticket.sha256)) {
    return std::nullopt;
  }
  return ticket;
}

std::string identity_text(const StoreTicket& ticket) {
  return ticket.listing_id + "/" + std::to_string(ticket.version) + "/" + ticket.shape_id + "/" + ticket.size_id + "/" +
         ticket.role + "/" + ticket.sha256;
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  // Two digits for each byte, and one more place for the terminating zero that sodium_bin2hex
  // writes.
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// The fields may hold slashes or be long; the hash makes 64 plain characters of them, which fit as
// a single file name.
std::string cache_name(const StoreTicket& ticket) { return sha256_hex(identity_text(ticket)); }

}  // namespace marrowlace::service
