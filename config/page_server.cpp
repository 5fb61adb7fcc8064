/*
 * Turns a request path into a page response: the path becomes an asset key, the key and its
 * fallbacks are looked up in the asset source, and the key that was found decides the content
 * type. For an ".html" key with a configured policy, the placeholders in the body give way to
 * drawn numbers, and those numbers are added with the page's digests to a copy of the policy. Body
 * and policy text have to come from the same call, since the nonces in one must equal those in the
 * other. Nothing is kept between calls.
 */
#include "config/page_server.h"

#include <sodium.h>

#include <array>

#include "base/ascii.h"

namespace marrowlace::config {

namespace {

// Decodes in a single pass, so "%2541" gives "%41" and not "A". When an escape is cut short or has
// a non-hex digit, only its '%' is copied and the characters after it are read afresh, so "%%41"
// gives "%A".
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_digit_value(text[i + 1]);
      const int lo = hex_digit_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Copies valid UTF-8 sequences and replaces each maximal invalid subpart
// with U+FFFD.
std::string replace_invalid_utf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t len = 0;
    // The range allowed for the second byte. It is narrower after four lead bytes: after E0 and F0
    // to rule out overlong forms, after ED to rule out surrogates, after F4 to rule out values
    // above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 < 0x80)
      len = 1;
    else if (b0 >= 0xC2 && b0 <= 0xDF)
      len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    }
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j < len && i + j < bytes.size(); ++j) {
      const auto b = static_cast<unsigned char>(bytes[i + j]);
      const unsigned char min = j == 1 ? lo : 0x80;
      const unsigned char max = j == 1 ? hi : 0xBF;
      if (b < min || b > max) break;
    }
    if (j == len) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out += kReplacement;
      // The byte that broke the sequence is not consumed, as it may start a valid one: E2 41 gives
      // U+FFFD and then 'A'. A sequence cut off by the end, such as E2 82, gives one U+FFFD for
      // both bytes.
      i += j;
    }
  }
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Compares whole entries between spaces, so a longer entry that merely contains `source` does not
// count.
bool has_source(std::string_view sources, std::string_view source) {
  std::size_t start = 0;
  while (start <= sources.size()) {
    std::size_t end = sources.find(' ', start);
    if (end == std::string_view::npos) end = sources.size();
    if (sources.substr(start, end - start) == source) return true;
    start = end + 1;
  }
  return false;
}

// Replaces each placeholder occurrence with a new number; returns the numbers.
std::vector<std::uint64_t> fill_nonces(std::string& page, std::string_view placeholder, const NonceSource& nonces) {
  std::vector<std::uint64_t> drawn;
  std::size_t at = 0;
  while ((at = page.find(placeholder, at)) != std::string::npos) {
    drawn.push_back(nonces());
    const std::string number = std::to_string(drawn.back());
    page.replace(at, placeholder.size(), number);
    // Go on behind the inserted number; `at` would otherwise refer to a place inside the replaced
    // text.
    at += number.size();
  }
  return drawn;
}

void add_sources(ContentPolicy& policy, const char* directive, const std::vector<std::uint64_t>& drawn,
                 const std::vector<const CspHash*>& digests) {
  // Leave the directive untouched when there is nothing to add: browsers ignore 'unsafe-inline' in
  // a directive that holds a nonce or a digest, so adding one changes what the rest of the list
  // means.
  if (drawn.empty() && digests.empty()) return;
  // Creates the directive when the policy lacks it. With one drawn number 7, a missing directive
  // becomes "'self' 'nonce-7'" and "data:" becomes "'self' data: 'nonce-7'".
  std::string& sources = policy[directive];
  if (!has_source(sources, "'self'")) sources = sources.empty() ? "'self'" : "'self' " + sources;
  for (std::uint64_t n : drawn) sources += " 'nonce-" + std::to_string(n) + "'";
  for (const CspHash* d : digests) sources += " " + d->digest;
}

}  // namespace

NonceSource system_nonce_source() {
  return [] {
    std::uint64_t n = 0;
    randombytes_buf(&n, sizeof n);
    return n;
  };
}

std::string request_key(std::string_view request_path) {
  std::string_view path = request_path;
  // One trailing slash is dropped before decoding, so an escaped "%2F" at the end stays part of
  // the key.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // The UTF-8 repair has to follow the decoding, because escapes such as "%FF" are what bring
  // invalid bytes into a plain ASCII path.
  std::string decoded = replace_invalid_utf8(percent_decode(path));
  if (!decoded.empty() && decoded.front() == '/') decoded.erase(0, 1);
  if (decoded.empty()) decoded = "index.html";
  return "/" + decoded;
}

std::optional<FoundAsset> find_asset(const AssetSource& assets, std::string_view request_path,
                                     std::vector<std::string>* fallbacks) {
  const std::string key = request_key(request_path);
  const std::array<std::string, 4> candidates = {key, key + ".html", key + "/index.html", "/index.html"};
  for (const auto& candidate : candidates) {
    if (auto body = assets.asset_body(candidate)) return FoundAsset{candidate, std::move(*body)};
    // Keys are appended without clearing the list first. When the lookup fails, the list has
    // gained all four candidates, "/index.html" included.
    if (fallbacks) fallbacks->push_back(candidate);
  }
  return std::nullopt;
}

std::string content_type_for(std::string_view key) {
  // The size must equal the number of rows: a spare row would hold an empty extension, which is a
  // suffix of every key. Row order is free, since the leading dot keeps ".js" from matching
  // "x.mjs". Matching is case-sensitive, so ".PNG" falls through to the default type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes = {{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain"},
      {".bcmap", "application/octet-stream"},
      {".pfb", "application/octet-stream"},
      {".onnx", "application/octet-stream"},
  }};
  for (const auto& [ext, type] : kTypes) {
    if (ends_with(key, ext)) return std::string(type);
  }
  return "application/octet-stream";
}

Result<PageResponse, PageError> serve_program_page(const AssetSource& assets,
                                                   const std::optional<ContentPolicy>& production,
                                                   std::string_view request_path, const NonceSource& nonces,
                                                   std::vector<std::string>* fallbacks) {
  auto found = find_asset(assets, request_path, fallbacks);
  if (!found) return Error<PageError>{PageError::not_found, "no asset for " + std::string(request_path)};
  const std::string& key = found->key;

  // The type follows the key that was found, not the path: an unknown "/x.png" answered by
  // "/index.html" is sent as text/html.
  PageResponse response{std::move(found->body), content_type_for(key), std::nullopt};
  if (!production || !ends_with(key, ".html")) return response;

  ContentPolicy policy = *production;  // the configured value never changes
  std::vector<const CspHash*> scripts, styles;
  // `scripts` and `styles` point into this vector, so it has to outlive both add_sources calls.
  const std::vector<CspHash> digests = assets.page_digests(key);
  for (const CspHash& d : digests) (d.kind == CspHashKind::script ? scripts : styles).push_back(&d);

  std::string page(response.body.begin(), response.body.end());
  const auto script_nonces = fill_nonces(page, kScriptNoncePlaceholder, nonces);
  const auto style_nonces = fill_nonces(page, kStyleNoncePlaceholder, nonces);
  add_sources(policy, "script-src", script_nonces, scripts);
  add_sources(policy, "style-src", style_nonces, styles);
  response.body.assign(page.begin(), page.end());
  response.policy = render_policy(policy);
  return response;
}

}  // namespace marrowlace::config
