// The tests-only program's capture devices: WebKit's mock devices when the
// end-to-end harness sets MARROWLACE_E2E_MOCK_CAPTURE=1, so a test hears a
// known microphone on any machine; else the system's.
#include <cstdlib>
#include <string_view>

#include "shell/capture_devices.h"

namespace marrowlace::shell {

bool mock_capture_devices() {
  const char* given = std::getenv("MARROWLACE_E2E_MOCK_CAPTURE");
  return given != nullptr && std::string_view(given) == "1";
}

}  // namespace marrowlace::shell
