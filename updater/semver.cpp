/*
 * Parses semantic versions and orders them for the update decision. parse_semver cuts the build
 * metadata and the pre-release off the text before it reads the three core numbers, and answers an
 * error quoting the whole input if any part is malformed. The comparison relies on those checks,
 * above all on numeric identifiers having no leading zeros. Both decision functions at the end
 * rest on the same precedence.
 */
#include "updater/semver.h"

#include <charconv>
#include <vector>

namespace marrowlace::updater {

namespace {

Error<SemVerError> bad(std::string_view text, const std::string& why) {
  return {SemVerError::invalid, "invalid semantic version \"" + std::string(text) + "\": " + why};
}

bool is_digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

bool is_identifier(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") ==
                           std::string_view::npos;
}

// Always yields at least one part, and empty parts are kept: "" gives one and "1..2" gives three,
// which lets callers refuse stray dots. The parts are views, so the text behind `s` must outlive
// them.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Accepts "0" but not "01". A value too large for 64 bits makes from_chars report an error, so it
// is refused rather than wrapped.
bool number(std::string_view s, std::uint64_t& out) {
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

// Pre-release identifiers: numeric ones by value and below alphanumeric
// ones, alphanumeric ones in byte order, and more identifiers above fewer.
std::strong_ordering compare_pre(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.empty() <=> b.empty();  // none ranks above some
  const auto xs = split_dots(a);
  const auto ys = split_dots(b);
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    const bool xn = is_digits(xs[i]);
    const bool yn = is_digits(ys[i]);
    std::strong_ordering order = std::strong_ordering::equal;
    if (xn && yn) {
      // Comparing length and then text orders numbers of any size without converting them: 9 is
      // below 10 because it is shorter.
      order = xs[i].size() <=> ys[i].size();  // no leading zeros: longer is larger
      if (std::is_eq(order)) order = xs[i] <=> ys[i];
    } else if (xn != yn) {
      order = xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else {
      order = xs[i] <=> ys[i];
    }
    if (std::is_neq(order)) return order;
  }
  // All shared identifiers are equal here, so beta ranks below beta.2.
  return xs.size() <=> ys.size();
}

}  // namespace

std::string SemVer::to_string() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre.empty()) out += "-" + pre;
  if (!build.empty()) out += "+" + build;
  return out;
}

Result<SemVer, SemVerError> parse_semver(std::string_view text) {
  SemVer v;
  std::string_view rest = text;
  // The plus has to be cut off first, because build metadata may contain dashes: in 1.0.0+a-b
  // there is no pre-release.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    v.build = std::string(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
    for (const auto id : split_dots(v.build)) {
      if (!is_identifier(id)) return bad(text, "empty or invalid build metadata identifier");
    }
  }
  // Cuts at the first dash, so later ones belong to the identifiers and 1.0.0-a-b has the
  // pre-release a-b. A bare trailing dash leaves one empty identifier, which is refused.
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(rest.substr(dash + 1));
    rest = rest.substr(0, dash);
    for (const auto id : split_dots(v.pre)) {
      if (!is_identifier(id)) return bad(text, "empty or invalid pre-release identifier");
      // Applies to the pre-release alone; build metadata such as 007 is accepted, as it is never
      // compared.
      if (is_digits(id) && id.size() > 1 && id[0] == '0') return bad(text, "leading zero in a numeric identifier");
    }
  }
  const auto core = split_dots(rest);
  if (core.size() != 3) return bad(text, "expected major.minor.patch");
  if (!number(core[0], v.major) || !number(core[1], v.minor) || !number(core[2], v.patch)) {
    return bad(text, "major, minor and patch must be numbers without leading zeros");
  }
  return v;
}

// Build metadata takes no part, so two versions can be equal here and still print differently.
std::strong_ordering precedence(const SemVer& a, const SemVer& b) {
  if (auto o = a.major <=> b.major; std::is_neq(o)) return o;
  if (auto o = a.minor <=> b.minor; std::is_neq(o)) return o;
  if (auto o = a.patch <=> b.patch; std::is_neq(o)) return o;
  return compare_pre(a.pre, b.pre);
}

// The arguments swap places in the call: the release must rank above the running version, and an
// equal one is not newer.
bool release_is_newer(const SemVer& running, const SemVer& release) { return std::is_gt(precedence(release, running)); }

// Also true for a release older than the running version, so it admits a step down.
bool version_differs(const SemVer& running, const SemVer& release) { return std::is_neq(precedence(release, running)); }

}  // namespace marrowlace::updater
