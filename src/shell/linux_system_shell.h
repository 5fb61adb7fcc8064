#pragma once
// The system's shell on a Linux desktop, as the program's commands use it.

#include "core/command.h"

namespace marrowlace::shell {

class LinuxSystemShell final : public core::SystemShell {
 public:
  // The folder that holds the program file: the build and the installed
  // program keep "legal/" beside it.
  std::optional<std::string> resource_folder() const override;
  // Through the desktop's default handler for the file's type.
  bool open_with_default_program(const std::string& path) const override;
};

}  // namespace marrowlace::shell
