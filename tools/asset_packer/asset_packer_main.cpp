// asset_packer <dist folder> <output folder>
#include <cstdio>

#include "tools/asset_packer/asset_packing.h"

// Packs the dist folder, then writes the sources, each step only if the one before succeeded.
// Exits with 2 for a wrong argument count, 1 when packing or writing fails, and 0 after the
// summary line.
int main(int argc, char** argv) {
  using namespace marrowlace::packing;
  if (argc != 3) {
    std::fprintf(stderr, "usage: asset_packer <dist folder> <output folder>\n");
    return 2;
  }
  auto table = pack_folder(argv[1]);
  if (!table) {
    std::fprintf(stderr, "asset_packer: %s\n", table.error().message.c_str());
    return 1;
  }
  if (auto written = write_sources(table.value(), argv[2]); !written) {
    std::fprintf(stderr, "asset_packer: %s\n", written.error().message.c_str());
    return 1;
  }
  std::printf("asset_packer: %zu assets, %zu scripts\n", table.value().assets.size(),
              table.value().script_digests.size());
  return 0;
}
