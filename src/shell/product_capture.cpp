/*
 * Answers that capture devices are not mocked, whatever the environment says.
 */
#include "shell/capture_devices.h"

namespace marrowlace::shell {

bool mock_capture_devices() { return false; }

}  // namespace marrowlace::shell
