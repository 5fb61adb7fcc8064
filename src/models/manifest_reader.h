#pragma once
// Strict reading of the manifests built into the program. A manifest is one
// JSON object with only whitespace after it; each record lists its keys,
// every listed key is required and matched exactly, a key twice in one
// record is a defect, and keys a record does not list are skipped with
// their values (which still have to be well-formed JSON).
//
// The texts are part of the build, so a text that breaks these rules is a
// defect of the build: ManifestDefect, a logic error, never a command's
// refusal.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace marrowlace::models {

class ManifestDefect : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Where a value sits: the keys (and array positions) from the root.
using ManifestPath = std::vector<std::string>;

// The parsed text with what the JSON tree itself forgets: the objects in
// which a key occurs twice (the tree keeps only the last value).
class ManifestText {
 public:
  // Throws ManifestDefect with the reader's description, line and column,
  // when the text is not one JSON value followed by whitespace only.
  explicit ManifestText(std::string_view text);

  const nlohmann::json& root() const { return root_; }
  // "duplicate key ... at line L, column C" for the object at `path`, or
  // nothing when every key of that object is unique.
  const std::string* duplicate_in(const ManifestPath& path) const;
  // Whether `key` occurs more than once in the object at `path`.
  bool repeats(const ManifestPath& path, std::string_view key) const;

 private:
  struct Repeated {
    std::string first;  // the description of the first repeated key
    std::set<std::string, std::less<>> keys;
  };
  nlohmann::json root_;
  std::map<ManifestPath, Repeated> duplicates_;
};

// One record of a manifest: an object without repeated keys, read key by
// key. Every read throws ManifestDefect naming the record's path.
class ManifestRecord {
 public:
  ManifestRecord(const ManifestText& text, const nlohmann::json& value, ManifestPath path);

  std::string string(std::string_view key) const;
  // A JSON integer from 0 to 2^64 − 1: no sign, fraction, exponent or quotes.
  std::uint64_t count(std::string_view key) const;
  std::vector<std::string> strings(std::string_view key) const;
  std::vector<double> numbers(std::string_view key) const;
  ManifestRecord record(std::string_view key) const;
  const nlohmann::json& tree(std::string_view key) const;

 private:
  const nlohmann::json& member(std::string_view key) const;
  [[noreturn]] void wrong_type(std::string_view key, std::string_view expected) const;

  const ManifestText& text_;
  const nlohmann::json& value_;
  ManifestPath path_;
};

}  // namespace marrowlace::models
