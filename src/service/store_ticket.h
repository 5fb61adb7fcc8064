#pragma once
// The download ticket of one store file, as the service issues it: the
// base64url text (no padding) of a JSON object with the fields below. The
// native side hands the text on unchanged and reads from it what it checks
// and how it names the file; the access token never travels inside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marrowlace::service {

struct StoreTicket {
  std::string listing_id;
  std::uint64_t version = 0;
  std::string shape_id;
  std::string size_id;
  std::string role;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::uint64_t byte_count = 0;
  std::string media_type;
};

// The longest ticket text read; a longer one is refused unread.
inline constexpr std::size_t kLongestTicket = 16'384;

// The ticket's fields, or nothing when the text is not a ticket: not
// base64url, not a JSON object, a field missing or of another type, a
// number outside 64 bits, or a digest that is not 64 lower-case
// hexadecimal digits.
std::optional<StoreTicket> read_store_ticket(std::string_view document);

// "listingId/version/shapeId/sizeId/role/sha256", the version in decimal.
std::string identity_text(const StoreTicket& ticket);

// The lower-case hexadecimal SHA-256 of the identity text: the file's name
// in the store folder and the key of its progress events. Never taken from
// anything the service answers, so it can hold nothing but hex digits.
std::string cache_name(const StoreTicket& ticket);

// SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace marrowlace::service
