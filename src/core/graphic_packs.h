#pragma once
// The graphics packs the program offers the clip-art dialog. Packs reach the
// computer through the store; until the store lists them the product offers
// none (product_graphic_packs.cpp), so the dialog shows no "My packs". A
// tests-only program brings its own definition.

#include <filesystem>
#include <string>
#include <vector>

namespace marrowlace::core {

struct OfferedPack {
  std::string id;
  std::string name;
  int version = 1;
  std::filesystem::path file;
};

std::vector<OfferedPack> offered_graphic_packs();

}  // namespace marrowlace::core
