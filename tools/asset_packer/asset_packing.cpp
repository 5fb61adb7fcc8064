#include "tools/asset_packer/asset_packing.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "base/ascii.h"

namespace marrowlace::packing {

namespace fs = std::filesystem;

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string cpp_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

bool has_inline_element(std::string_view html) {
  std::string page = ascii_lowered(html);
  // Comments may talk about elements; they are not elements.
  for (std::size_t at = 0; (at = page.find("<!--", at)) != std::string::npos;) {
    const std::size_t end = page.find("-->", at + 4);
    page.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
  }
  const auto tags = [&](std::string_view name, auto&& inline_tag) {
    for (std::size_t at = 0; (at = page.find(name, at)) != std::string::npos; at += name.size()) {
      const char next = at + name.size() < page.size() ? page[at + name.size()] : '>';
      if (next != '>' && next != ' ' && next != '\t' && next != '\n' && next != '/') continue;
      const std::size_t end = page.find('>', at);
      if (inline_tag(std::string_view(page).substr(at, end == std::string::npos ? std::string::npos : end - at))) {
        return true;
      }
    }
    return false;
  };
  return tags("<script", [](std::string_view tag) { return tag.find(" src=") == std::string_view::npos; }) ||
         tags("<style", [](std::string_view) { return true; });
}

namespace {

// Compresses each asset's bytes (held in `brotli` until then) in place, the
// assets spread over the processors, largest first so that no large one
// starts last; answers the key of one that failed.
std::optional<std::string> compress_all(std::vector<PackedAsset>& assets, int quality) {
  std::vector<std::size_t> order(assets.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](auto a, auto b) { return assets[a].brotli.size() > assets[b].brotli.size(); });
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> failed{assets.size()};
  const auto work = [&] {
    for (std::size_t n = next++; n < order.size(); n = next++) {
      const std::size_t i = order[n];
      PackedAsset& asset = assets[i];
      asset.size = asset.brotli.size();
      std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(asset.size) + 16);
      std::size_t encoded = out.size();
      if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, asset.size, asset.brotli.data(),
                                 &encoded, out.data())) {
        failed = i;
        return;
      }
      out.resize(encoded);
      asset.brotli = std::move(out);
    }
  };
  const std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, assets.size() + 1);
  std::vector<std::jthread> workers;
  for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  workers.clear();  // joins
  if (failed < assets.size()) return assets[failed].key;
  return std::nullopt;
}

}  // namespace

Result<PackedTable, PackError> pack_folder(const fs::path& dist, int quality) {
  std::error_code ec;
  if (!fs::is_directory(dist, ec)) {
    return Error<PackError>{PackError::missing_folder, "no interface build at " + dist.string()};
  }
  PackedTable table;
  std::vector<std::pair<std::string, config::CspHash>> scripts;  // key, digest
  for (auto it = fs::recursive_directory_iterator(dist, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<std::uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Error<PackError>{PackError::unreadable_file, "cannot read " + it->path().string()};
    const std::string key = "/" + fs::relative(it->path(), dist).generic_string();

    if (ends_with(key, ".html")) {
      if (has_inline_element(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()))) {
        return Error<PackError>{PackError::inline_element,
                                key + " has an inline script or style element; pages may only load files"};
      }
      table.pages.push_back(key);
    }
    if (ends_with(key, ".js")) scripts.push_back({key, {config::CspHashKind::script, config::sha256_source(raw)}});

    table.assets.push_back(PackedAsset{key, std::move(raw), 0});
  }
  if (ec) return Error<PackError>{PackError::unreadable_file, "cannot list " + dist.string() + ": " + ec.message()};
  if (auto failed = compress_all(table.assets, quality)) {
    return Error<PackError>{PackError::compression_failed, "cannot compress " + *failed};
  }

  std::sort(table.assets.begin(), table.assets.end(), [](auto& a, auto& b) { return a.key < b.key; });
  std::sort(table.pages.begin(), table.pages.end());
  std::sort(scripts.begin(), scripts.end(),
            [](auto& a, auto& b) { return config::key_less_ignoring_case(a.first, b.first); });
  for (auto& s : scripts) table.script_digests.push_back(std::move(s.second));
  return table;
}

// The assembler directive is spelled in two pieces: a compiler cache takes a
// source holding the whole word for inline assembly that reads a file, and
// would never cache this one.
Result<Done, PackError> write_sources(const PackedTable& table, const fs::path& out) {
  std::error_code ec;
  fs::create_directories(out, ec);
  const fs::path blob_path = out / "assets.bin";
  std::ofstream blob(blob_path, std::ios::binary | std::ios::trunc);
  std::ostringstream entries;
  std::size_t offset = 0;
  for (const auto& a : table.assets) {
    blob.write(reinterpret_cast<const char*>(a.brotli.data()), static_cast<std::streamsize>(a.brotli.size()));
    entries << "      {" << cpp_string(a.key) << ", " << offset << "u, " << a.brotli.size() << "u, " << a.size
            << "u},\n";
    offset += a.brotli.size();
  }
  blob.close();
  if (!blob) return Error<PackError>{PackError::unreadable_file, "cannot write " + blob_path.string()};

  std::ostringstream cpp;
  cpp << "// Generated by asset_packer from the interface build. Do not edit.\n"
      << "#include <cstddef>\n#include \"config/asset_table.h\"\n\n"
      << "extern \"C\" const unsigned char marrowlace_assets_blob[];\n\n"
      << "namespace marrowlace::config {\n\n"
      << "namespace {\nstruct Packed {\n  const char* key;\n  std::size_t offset, length, size;\n};\n"
      << "constexpr Packed kPacked[] = {\n"
      << entries.str() << "      {nullptr, 0u, 0u, 0u}};\n}  // namespace\n\n"
      << "AssetTable embedded_asset_table() {\n"
      << "  std::vector<AssetEntry> entries;\n"
      << "  for (const Packed* p = kPacked; p->key; ++p) {\n"
      << "    entries.push_back({p->key, {marrowlace_assets_blob + p->offset, p->length}, p->size});\n  }\n"
      << "  std::vector<CspHash> scripts = {\n";
  for (const auto& d : table.script_digests) cpp << "      {CspHashKind::script, " << cpp_string(d.digest) << "},\n";
  cpp << "  };\n  std::map<std::string, std::vector<CspHash>, std::less<>> pages = {\n";
  for (const auto& p : table.pages) cpp << "      {" << cpp_string(p) << ", {}},\n";
  cpp << "  };\n  return AssetTable(std::move(entries), std::move(scripts), std::move(pages));\n}\n\n"
      << "}  // namespace marrowlace::config\n";

  std::ostringstream asm_text;
  asm_text << "/* Generated by asset_packer. */\n"
           << "  .section .rodata\n  .global marrowlace_assets_blob\n  .type marrowlace_assets_blob, @object\n"
           << "  .balign 16\nmarrowlace_assets_blob:\n  .inc"
              "bin "
           << cpp_string(fs::absolute(blob_path).string())
           << "\n  .byte 0\n  .size marrowlace_assets_blob, . - marrowlace_assets_blob\n"
           << "  .section .note.GNU-stack,\"\",@progbits\n";

  for (const auto& [name, text] :
       {std::pair{"embedded_assets.cpp", cpp.str()}, std::pair{"embedded_assets.S", asm_text.str()}}) {
    std::ofstream file(out / name, std::ios::trunc);
    file << text;
    if (!file) return Error<PackError>{PackError::unreadable_file, "cannot write " + (out / name).string()};
  }
  return Done{};
}

}  // namespace marrowlace::packing
