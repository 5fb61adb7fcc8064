#pragma once
// The interface's files, stored Brotli-compressed inside the program.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowlace::config {

enum class CspHashKind { script, style };

// One digest source of a page's policy: "'sha256-" + Base64 + "'".
struct CspHash {
  CspHashKind kind;
  std::string digest;
  bool operator==(const CspHash&) const = default;
};

struct AssetEntry {
  std::string_view key;                  // "/index.html", "/assets/index-x.js"
  std::span<const std::uint8_t> brotli;  // one Brotli stream
  std::size_t size;                      // decompressed size
};

// Read-only after construction; lookups are by exact key.
class AssetTable {
 public:
  AssetTable() = default;
  AssetTable(std::vector<AssetEntry> entries, std::vector<CspHash> script_digests,
             std::map<std::string, std::vector<CspHash>, std::less<>> page_digests);

  const AssetEntry* find(std::string_view key) const;
  const std::vector<AssetEntry>& entries() const { return entries_; }
  const std::vector<CspHash>& script_digests() const { return script_digests_; }
  const std::vector<CspHash>* page_entries(std::string_view page_key) const;

 private:
  std::vector<AssetEntry> entries_;  // sorted by key
  std::vector<CspHash> script_digests_;
  std::map<std::string, std::vector<CspHash>, std::less<>> page_digests_;
};

// What the shell serves program pages from.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // The decompressed body of the asset with exactly this key.
  virtual std::optional<std::vector<std::uint8_t>> asset_body(std::string_view key) const = 0;
  // The page's own entries followed by every script digest.
  virtual std::vector<CspHash> page_digests(std::string_view page_key) const = 0;
};

class TableAssetSource final : public AssetSource {
 public:
  explicit TableAssetSource(AssetTable table) : table_(std::move(table)) {}
  std::optional<std::vector<std::uint8_t>> asset_body(std::string_view key) const override;
  std::vector<CspHash> page_digests(std::string_view page_key) const override;
  const AssetTable& table() const { return table_; }

 private:
  AssetTable table_;
};

// The digest source text for a body: "'sha256-<Base64>'" (53 characters).
std::string sha256_source(std::span<const std::uint8_t> bytes);

// Orders keys as the script digests are ordered: by key, ignoring ASCII case.
bool key_less_ignoring_case(std::string_view a, std::string_view b);

// The table the build packed from the interface (generated at build time).
AssetTable embedded_asset_table();

}  // namespace marrowlace::config
