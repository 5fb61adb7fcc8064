#pragma once

#include <string_view>

namespace marrowlace::config {

// True when `text` matches `pattern`, in which `*` stands for any run of
// characters (none included) and every other character for itself; case
// matters.
bool wildcard_matches(std::string_view pattern, std::string_view text);

}  // namespace marrowlace::config
