/*
 * Reads a process's start time and the system's boot id from the proc tree, and later compares
 * such a recorded pair with what the tree says now. Recording and checking share the same two
 * readers, which answer nothing for a file they cannot read or parse. That lets the check tell a
 * process that has ended from one it cannot judge.
 */
#include "base/process_identity.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace marrowlace::base {

namespace {

std::optional<std::string> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Read to the end of the stream, not by file size: files under /proc report a size of zero.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> boot_id(const std::filesystem::path& proc) {
  auto text = read_all(proc / "sys/kernel/random/boot_id");
  if (!text) return std::nullopt;
  while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
  // A blank id counts as unreadable, so a record without a boot id can never match.
  if (text->empty()) return std::nullopt;
  return text;
}

struct StatLine {
  char state = 0;
  std::uint64_t start = 0;
};

// The process's state letter and start time from its `stat` record. The
// name in parentheses may hold spaces and parentheses itself, so the fields
// are counted from the last closing one: state is the first field after it,
// the start time the twentieth.
std::optional<StatLine> read_stat(const std::filesystem::path& path) {
  const auto text = read_all(path);
  if (!text) return std::nullopt;
  const auto close = text->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // For "7 (a) b) S 1 ..." the text after the last parenthesis is " S 1 ...", so parts[0] is "S".
  std::istringstream fields(text->substr(close + 1));
  std::vector<std::string> parts{std::istream_iterator<std::string>(fields), {}};
  constexpr std::size_t kStart = 19;
  if (parts.size() <= kStart || parts[0].size() != 1) return std::nullopt;
  StatLine line{parts[0][0], 0};
  const auto& start = parts[kStart];
  const auto [end, error] = std::from_chars(start.data(), start.data() + start.size(), line.start);
  // The whole field must be one number: "12x" stops short of the end and is refused, as is a value
  // beyond 64 bits.
  if (error != std::errc() || end != start.data() + start.size()) return std::nullopt;
  return line;
}

}  // namespace

std::optional<ProcessIdentity> process_identity(std::uint32_t pid, const std::filesystem::path& proc) {
  const auto boot = boot_id(proc);
  const auto stat = read_stat(proc / std::to_string(pid) / "stat");
  if (!boot || !stat) return std::nullopt;
  return ProcessIdentity{pid, stat->start, *boot};
}

std::optional<ProcessIdentity> this_process(const std::filesystem::path& proc) {
  return process_identity(static_cast<std::uint32_t>(getpid()), proc);
}

ProcessState process_state(const ProcessIdentity& process, const std::filesystem::path& proc) {
  const auto boot = boot_id(proc);
  if (!boot || *boot != process.boot || process.pid == 0) return ProcessState::unknown;
  const auto folder = proc / std::to_string(process.pid);
  std::error_code ec;
  // Only a look-up without an error proves that the process is gone; a failed one leaves the
  // question open.
  if (!std::filesystem::exists(folder, ec)) return ec ? ProcessState::unknown : ProcessState::ended;
  const auto stat = read_stat(folder / "stat");
  if (!stat) {
    // Gone between the two looks, or unreadable.
    return std::filesystem::exists(folder, ec) || ec ? ProcessState::unknown : ProcessState::ended;
  }
  // A zombie keeps its folder until it is reaped, so the folder alone does not prove a running
  // process. A different start time means that the id now belongs to another process.
  if (stat->state == 'Z' || stat->state == 'X' || stat->start != process.start) return ProcessState::ended;
  return ProcessState::running;
}

}  // namespace marrowlace::base
