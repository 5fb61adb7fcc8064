#pragma once
// Semantic versions as Semantic Versioning 2.0.0 defines them, with its
// precedence. Build metadata is kept and printed but never ranks one version
// above another: a release that differs from the running program only in
// its build metadata is the same release, or the program would offer it
// again after installing it.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace marrowlace::updater {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre;    // without the "-"
  std::string build;  // without the "+"

  std::string to_string() const;
};

enum class SemVerError { invalid };

// The whole text must be a version; nothing is trimmed.
Result<SemVer, SemVerError> parse_semver(std::string_view text);

// Precedence: numbers, then pre-release (a version without one above the
// same version with one); build metadata is ignored.
std::strong_ordering precedence(const SemVer& a, const SemVer& b);

// The version rules of a check: only newer releases (the default), or any
// release of another precedence (when downgrades are allowed).
bool release_is_newer(const SemVer& running, const SemVer& release);
bool version_differs(const SemVer& running, const SemVer& release);

}  // namespace marrowlace::updater
