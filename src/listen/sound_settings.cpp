/*
 * Starts the first program of a list that is executable and can be spawned, passing each argument
 * as its own string, then hands its process id to a detached thread that waits for the exit. An
 * empty list answers false.
 */
#include "listen/sound_settings.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace marrowlace::listen {

// The list is static because the returned span only points into it.
std::span<const SettingsProgram> sound_settings_programs() {
  static const std::vector<SettingsProgram> programs = {
      {"/usr/bin/gnome-control-center", {"sound"}},
      {"/usr/bin/systemsettings", {"kcm_pulseaudio"}},
  };
  return programs;
}

bool open_sound_settings(std::span<const SettingsProgram> programs) {
  for (const auto& program : programs) {
    if (::access(program.path.c_str(), X_OK) != 0) continue;
    std::vector<std::string> argv = {program.path};
    argv.insert(argv.end(), program.arguments.begin(), program.arguments.end());
    std::vector<char*> pointers;
    // These pointers lead into argv's strings, so argv must not change from here until the spawn.
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawn(&child, program.path.c_str(), nullptr, nullptr, pointers.data(), environ) != 0) continue;
    // The program outlives the request; its exit is collected aside.
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  }
  return false;
}

}  // namespace marrowlace::listen
