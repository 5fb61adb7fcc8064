#pragma once
// Build-time packing of the interface's files into the asset table.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"
#include "config/asset_table.h"

namespace marrowlace::packing {

struct PackedAsset {
  std::string key;  // "/" + the path below the dist folder, "/" separated
  std::vector<std::uint8_t> brotli;
  std::size_t size = 0;  // uncompressed
};

struct PackedTable {
  std::vector<PackedAsset> assets;              // ordered by key
  std::vector<config::CspHash> script_digests;  // every ".js", by key ignoring case
  std::vector<std::string> pages;               // every ".html" key; each gets an empty list
};

enum class PackError { missing_folder, unreadable_file, inline_element, compression_failed };

Result<PackedTable, PackError> pack_folder(const std::filesystem::path& dist, int quality = 11);

// True when an HTML page holds an inline <script> (one without src) or a
// <style> element: the shell gives such elements nonces, and a nonce in
// style-src would switch off the 'unsafe-inline' that components rely on.
bool has_inline_element(std::string_view html);

// Writes assets.bin, embedded_assets.cpp and embedded_assets.S into `out`.
Result<Done, PackError> write_sources(const PackedTable& table, const std::filesystem::path& out);

}  // namespace marrowlace::packing
