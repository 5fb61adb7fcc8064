#pragma once
// Absolute URLs, read with libcurl's URL parser.

#include <string>
#include <string_view>

#include "base/result.h"

namespace marrowlace::updater {

struct ParsedUrl {
  std::string text;    // the URL as the parser prints it
  std::string scheme;  // in lower case
};

enum class UrlError { invalid };

Result<ParsedUrl, UrlError> parse_absolute_url(std::string_view text);

}  // namespace marrowlace::updater
