#pragma once
// Opens the desktop's sound settings, where the microphone is chosen and
// its level set, with a fixed argument list (never a shell): GNOME's
// Settings on its sound page, else KDE's System Settings on its audio page.

#include <span>
#include <string>
#include <vector>

namespace marrowlace::listen {

struct SettingsProgram {
  std::string path;  // absolute
  std::vector<std::string> arguments;
};

// GNOME's, then KDE's.
std::span<const SettingsProgram> sound_settings_programs();

// Starts the first installed program of the list and leaves it running;
// false when none is installed or none starts.
bool open_sound_settings(std::span<const SettingsProgram> programs = sound_settings_programs());

}  // namespace marrowlace::listen
