// The tests-only programs' graphics packs: the end-to-end harness hands in
// a folder as MARROWLACE_E2E_PACKS holding "listing.json" ([{id, name,
// version}]) and each pack's file as "<id>.json"; without it, none. Only the
// tests-only programs are linked with this file.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/graphic_packs.h"

namespace marrowlace::core {

std::vector<OfferedPack> offered_graphic_packs() {
  const char* given = std::getenv("MARROWLACE_E2E_PACKS");
  if (given == nullptr) return {};
  const std::filesystem::path folder(given);
  std::ifstream in(folder / "listing.json");
  const auto listing = nlohmann::json::parse(in, nullptr, false);
  std::vector<OfferedPack> packs;
  if (!listing.is_array()) return packs;
  for (const auto& entry : listing) {
    if (!entry.is_object() || !entry.value("id", nlohmann::json()).is_string()) continue;
    const auto id = entry["id"].get<std::string>();
    if (id.empty() || id.find_first_of("/\\.") != std::string::npos) continue;
    packs.push_back({.id = id,
                     .name = entry.value("name", id),
                     .version = entry.value("version", 1),
                     .file = folder / (id + ".json")});
  }
  return packs;
}

}  // namespace marrowlace::core
