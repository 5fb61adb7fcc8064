/*
 * Lists the offered graphic packs and returns the bytes of one by its id. Both commands walk the
 * same list. An oversized file is refused as content, an unknown id or unreadable file as missing.
 */
#include "core/graphic_pack_commands.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/command_args.h"
#include "core/graphic_packs.h"

namespace marrowlace::core {

namespace {

constexpr std::uintmax_t kMaxPackBytes = std::uintmax_t{8} * 1024 * 1024;

}  // namespace

Reply graphic_packs_offered(const CommandCall&) {
  auto list = nlohmann::ordered_json::array();
  for (const auto& pack : offered_graphic_packs()) {
    list.push_back({{"id", pack.id}, {"name", pack.name}, {"version", pack.version}, {"downloaded", true}});
  }
  return Reply::json(std::move(list));
}

Reply graphic_pack_read(const CommandCall& call) {
  auto id = take<std::string>(call.request, "id");
  if (!id) return Reply::reject(id.error().message);
  for (const auto& pack : offered_graphic_packs()) {
    if (pack.id != id.value()) continue;
    std::error_code error;
    const auto size = std::filesystem::file_size(pack.file, error);
    if (error) break;
    // A file of exactly 8388608 bytes still passes, and a larger one is refused before it is read
    // into memory.
    if (size > kMaxPackBytes) return Reply::reject("store_download:content");
    std::ifstream in(pack.file, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end of file.
    if (!in.good() && !in.eof()) break;
    return Reply::raw(std::move(bytes));
  }
  return Reply::reject("store_download:missing");
}

}  // namespace marrowlace::core
