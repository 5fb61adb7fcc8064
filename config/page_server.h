#pragma once
// How the shell answers the web view's requests for program pages: which
// asset a path names, its content type, and the policy a page is sent with.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/asset_table.h"
#include "config/content_policy.h"

namespace marrowlace::config {

// Where a page marks an inline element's nonce; the shell replaces each
// occurrence with a fresh number per response.
inline constexpr std::string_view kScriptNoncePlaceholder = "__VQ_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__VQ_STYLE_NONCE__";

struct PageResponse {
  std::vector<std::uint8_t> body;
  std::string content_type;
  std::optional<std::string> policy;  // the Content-Security-Policy header
};

enum class PageError { not_found };

// Draws a random 64-bit number for a nonce.
using NonceSource = std::function<std::uint64_t()>;
// Numbers from the system's cryptographic random source.
NonceSource system_nonce_source();

// Turns a request path into the asset key to try first ("/" and "" give
// "/index.html"); percent-decodes, with invalid UTF-8 replaced by U+FFFD.
std::string request_key(std::string_view request_path);

struct FoundAsset {
  std::string key;
  std::vector<std::uint8_t> body;
};

// The asset for a request path, after the ".html", "/index.html" and
// "/index.html"-itself fallbacks; `fallbacks` receives each key it fell back
// from (for the shell's debug log).
std::optional<FoundAsset> find_asset(const AssetSource& assets, std::string_view request_path,
                                     std::vector<std::string>* fallbacks = nullptr);

std::string content_type_for(std::string_view key);

// The page's body with its nonces filled in, and the policy to send with it.
// Pages are assets whose key ends in ".html"; other assets get no policy.
Result<PageResponse, PageError> serve_program_page(const AssetSource& assets,
                                                   const std::optional<ContentPolicy>& production,
                                                   std::string_view request_path, const NonceSource& nonces,
                                                   std::vector<std::string>* fallbacks = nullptr);

}  // namespace marrowlace::config
