#pragma once
// This process as other runs of the program can recognise it later, and
// whether a process so recorded still runs. A process is told by its id, its
// start time (clock ticks after boot, so that an id the system has handed
// to a newer process is not taken for the old one) and the boot id of the
// system it ran on; a record from another boot, or another computer sharing
// the folder, cannot be checked.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace marrowlace::base {

struct ProcessIdentity {
  std::uint32_t pid = 0;
  std::uint64_t start = 0;
  std::string boot;
};

enum class ProcessState { running, ended, unknown };

// The running process of that id; nothing when there is none or the
// system's process records cannot be read.
std::optional<ProcessIdentity> process_identity(std::uint32_t pid, const std::filesystem::path& proc = "/proc");
std::optional<ProcessIdentity> this_process(const std::filesystem::path& proc = "/proc");

// Running while a process of that id and start time runs on this boot and
// has not ended (a zombie has); unknown for another boot or when the
// records cannot be read.
ProcessState process_state(const ProcessIdentity& process, const std::filesystem::path& proc = "/proc");

}  // namespace marrowlace::base
