/*
 * Parses a manifest text into a JSON tree and, during the same pass, notes the objects in which a
 * key repeats, since the finished tree cannot show that. A callback follows the parser through a
 * stack of open containers to know the path of each object, and an iterator that reports its
 * position gives the place of a repeat. Records then read the tree key by key, carrying their path
 * so that a fault can name it. A repeat is not refused during parsing: it counts when a record is
 * made for that object, or when a caller asks about it.
 */
#include "models/manifest_reader.h"

#include <algorithm>
#include <iterator>

namespace marrowlace::models {

namespace {

std::string where(const ManifestPath& path) {
  if (path.empty()) return "the manifest";
  std::string out;
  for (const auto& step : path) out += (out.empty() ? "" : ".") + step;
  return out;
}

// Reads the text for the JSON reader and remembers how far it has read, so
// that a key can be placed by line and column when the reader reports it.
class TrackedIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The parser works on copies of the iterator, so the position is kept outside them, behind
  // `reached`, where the callback can see it.
  TrackedIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  TrackedIterator& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  TrackedIterator operator++(int) {
    auto before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

// The offset is one past the last character read, so the column, counted from 1, is that of this
// last character: offset 27 with the latest line feed at 17 gives 27 - 17 - 1 = 9.
std::string line_and_column(std::string_view text, std::size_t offset) {
  const auto before = text.substr(0, offset);
  const auto line = std::ranges::count(before, '\n') + 1;
  const auto line_start = before.rfind('\n');
  const auto column = line_start == std::string_view::npos ? offset : offset - line_start - 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The open objects and arrays while the reader walks the text.
struct Frame {
  bool array = false;
  std::size_t index = 0;  // the next element's position in an array
  std::string key;        // the last key read in an object
  std::set<std::string> keys;
  ManifestPath path;
};

}  // namespace

ManifestText::ManifestText(std::string_view text) {
  const char* reached = text.data();
  std::vector<Frame> open;
  // Called while the parent is still on top of the stack, so a new frame's path must be worked out
  // before the frame is pushed.
  const auto child_path = [&open] {
    if (open.empty()) return ManifestPath{};
    auto path = open.back().path;
    path.push_back(open.back().array ? std::to_string(open.back().index) : open.back().key);
    return path;
  };
  // Moves an enclosing array on to its next position. Scalars call it at their value event, nested
  // containers at their end event once their own frame is popped; otherwise the parent's index
  // would not move.
  const auto element_done = [&open] {
    if (!open.empty() && open.back().array) ++open.back().index;
  };
  using Event = nlohmann::json::parse_event_t;
  const auto watch = [&](int, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        open.push_back(Frame{event == Event::array_start, 0, {}, {}, child_path()});
        break;
      case Event::key: {
        auto& frame = open.back();
        frame.key = parsed.get<std::string>();
        if (!frame.keys.insert(frame.key).second) {
          auto& repeated = duplicates_[frame.path];
          // The description stays that of the first repeat, while `keys` gathers the name of each
          // repeated key.
          if (repeated.first.empty()) {
            // The key event comes before the colon is read, so this offset lies just past the
            // key's closing quote.
            const auto offset = static_cast<std::size_t>(reached - text.data());
            repeated.first =
                "duplicate key \"" + frame.key + "\" in " + where(frame.path) + " at " + line_and_column(text, offset);
          }
          repeated.keys.insert(frame.key);
        }
        break;
      }
      case Event::object_end:
      case Event::array_end:
        open.pop_back();
        element_done();
        break;
      case Event::value:
        element_done();
        break;
    }
    return true;
  };
  try {
    root_ = nlohmann::json::parse(TrackedIterator(text.data(), &reached),
                                  TrackedIterator(text.data() + text.size(), &reached), watch);
  } catch (const nlohmann::json::parse_error& e) {
    throw ManifestDefect(e.what());
  }
}

const std::string* ManifestText::duplicate_in(const ManifestPath& path) const {
  const auto found = duplicates_.find(path);
  return found == duplicates_.end() ? nullptr : &found->second.first;
}

bool ManifestText::repeats(const ManifestPath& path, std::string_view key) const {
  const auto found = duplicates_.find(path);
  return found != duplicates_.end() && found->second.keys.contains(key);
}

// The record keeps references to the text and the value, so both must outlive it. The path has to
// be the value's real place in the tree, because repeats are looked up by it.
ManifestRecord::ManifestRecord(const ManifestText& text, const nlohmann::json& value, ManifestPath path)
    : text_(text), value_(value), path_(std::move(path)) {
  if (!value_.is_object())
    throw ManifestDefect(where(path_) + ": expected an object, found " + std::string(value_.type_name()));
  if (const auto* duplicate = text_.duplicate_in(path_)) throw ManifestDefect(*duplicate);
}

const nlohmann::json& ManifestRecord::member(std::string_view key) const {
  const auto found = value_.find(key);
  if (found == value_.end()) throw ManifestDefect(where(path_) + ": missing key \"" + std::string(key) + "\"");
  return *found;
}

// Looks the member up again to quote its value, so the key must be present; the callers have
// already fetched it.
void ManifestRecord::wrong_type(std::string_view key, std::string_view expected) const {
  auto path = path_;
  path.emplace_back(key);
  throw ManifestDefect(where(path) + ": expected " + std::string(expected) + ", found " + member(key).dump());
}

std::string ManifestRecord::string(std::string_view key) const {
  const auto& value = member(key);
  if (!value.is_string()) wrong_type(key, "a string");
  return value.get<std::string>();
}

std::uint64_t ManifestRecord::count(std::string_view key) const {
  const auto& value = member(key);
  // The parser stores an integer as unsigned when it has no minus sign and fits 64 bits; 192.0 and
  // 2^64 become floating point and -1 a signed integer, so all three are refused.
  if (!value.is_number_unsigned()) wrong_type(key, "a count (an integer from 0 to 2^64 - 1)");
  return value.get<std::uint64_t>();
}

std::vector<std::string> ManifestRecord::strings(std::string_view key) const {
  const auto& value = member(key);
  // The array test has to come first, because a lone string would iterate as one element and pass.
  // An empty array passes and gives an empty list.
  const bool all_strings =
      value.is_array() && std::ranges::all_of(value, [](const nlohmann::json& v) { return v.is_string(); });
  if (!all_strings) wrong_type(key, "a list of strings");
  return value.get<std::vector<std::string>>();
}

std::vector<double> ManifestRecord::numbers(std::string_view key) const {
  const auto& value = member(key);
  const bool all_numbers =
      value.is_array() && std::ranges::all_of(value, [](const nlohmann::json& v) { return v.is_number(); });
  if (!all_numbers) wrong_type(key, "a list of numbers");
  return value.get<std::vector<double>>();
}

ManifestRecord ManifestRecord::record(std::string_view key) const {
  auto path = path_;
  path.emplace_back(key);
  return {text_, member(key), std::move(path)};
}

// Hands out the member without checking its type or any repeated keys inside it; those checks are
// left to the caller.
const nlohmann::json& ManifestRecord::tree(std::string_view key) const { return member(key); }

}  // namespace marrowlace::models
