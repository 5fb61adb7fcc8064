#pragma once
// For tests: a path given relative to the folder of the running test
// program. The build hands its tests such relative paths rather than
// absolute ones, so that their compiles are alike in every clone of the tree
// and come from the compiler cache.

#include <filesystem>

namespace marrowlace {

inline std::filesystem::path beside_program(const char* relative) {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / relative).lexically_normal();
}

}  // namespace marrowlace
