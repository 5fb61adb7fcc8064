/*
 * Loads and stores small JSON files by name in the local-data folder. Reading folds each failure
 * into an empty answer, while writing reports it through IoResult.
 */
#include "files/records.h"

#include <fstream>
#include <iterator>
#include <string>

namespace marrowlace::files {

std::optional<nlohmann::json> read_record(const FilePlaces& places, std::string_view name) {
  if (!places.local_data) return std::nullopt;
  std::ifstream in(*places.local_data / name, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  // With exceptions off, bad JSON comes back as a discarded value. A file holding just null is
  // valid and gives a JSON null, not an empty answer.
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

IoResult write_record(const FilePlaces& places, std::string_view name, const nlohmann::json& value,
                      const Sleeper& sleep) {
  if (!places.local_data) return own_io_error("app data unavailable");
  // A failure here is left for the write below to run into and report.
  std::error_code ignored;
  std::filesystem::create_directories(*places.local_data, ignored);
  // The default error handler would throw on text that is not UTF-8.
  const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return atomic_write(*places.local_data / name, {data, text.size()}, retries::record_files, sleep);
}

}  // namespace marrowlace::files
