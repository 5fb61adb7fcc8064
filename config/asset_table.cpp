/*
 * Finds packed assets by key, unpacks them and supplies the digest sources for a page's policy.
 * TableAssetSource owns an AssetTable, which sorts its entries once on construction so that
 * lookups can use binary search. Entries only view their key and compressed bytes, so that storage
 * must outlive the table.
 */
#include "config/asset_table.h"

#include <brotli/decode.h>
#include <sodium.h>

#include <algorithm>

#include "base/ascii.h"

namespace marrowlace::config {

AssetTable::AssetTable(std::vector<AssetEntry> entries, std::vector<CspHash> script_digests,
                       std::map<std::string, std::vector<CspHash>, std::less<>> page_digests)
    : entries_(std::move(entries)), script_digests_(std::move(script_digests)), page_digests_(std::move(page_digests)) {
  // Plain byte order, the same as in find(); sorting with key_less_ignoring_case here would break
  // the binary search.
  std::sort(entries_.begin(), entries_.end(), [](const AssetEntry& a, const AssetEntry& b) { return a.key < b.key; });
}

const AssetEntry* AssetTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& e, std::string_view k) { return e.key < k; });
  // lower_bound stops at the first key not less than the one sought, which may be a different key
  // or the end.
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

const std::vector<CspHash>* AssetTable::page_entries(std::string_view page_key) const {
  auto it = page_digests_.find(page_key);
  return it == page_digests_.end() ? nullptr : &it->second;
}

// Returns nullopt both for an unknown key and for a body that does not unpack to exactly its
// recorded size.
std::optional<std::vector<std::uint8_t>> TableAssetSource::asset_body(std::string_view key) const {
  const AssetEntry* entry = table_.find(key);
  if (!entry) return std::nullopt;
  std::vector<std::uint8_t> out(entry->size);
  // Goes in as the buffer's capacity and comes back as the bytes written: a longer body fails to
  // decode, a shorter one is caught by the comparison.
  std::size_t decoded = out.size();
  if (BrotliDecoderDecompress(entry->brotli.size(), entry->brotli.data(), &decoded, out.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != entry->size) {
    return std::nullopt;
  }
  return out;
}

// A page without entries of its own still gets the script digests.
std::vector<CspHash> TableAssetSource::page_digests(std::string_view page_key) const {
  std::vector<CspHash> out;
  if (const auto* own = table_.page_entries(page_key)) out = *own;
  out.insert(out.end(), table_.script_digests().begin(), table_.script_digests().end());
  return out;
}

std::string sha256_source(std::span<const std::uint8_t> bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  // The length macro counts the terminating zero, so b64 can be appended as a C string.
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

bool key_less_ignoring_case(std::string_view a, std::string_view b) {
  const auto n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = ascii_lower(a[i]);
    const char y = ascii_lower(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // keys equal but for case: a fixed, total order
}

}  // namespace marrowlace::config
