#pragma once
// Whether the web views capture from WebKit's mock devices instead of the
// system's microphone and camera. The product's definition answers no
// (product_capture.cpp); the tests-only program links its own
// (testing/e2e_capture.cpp), so the linker never takes the product's there.

namespace marrowlace::shell {

bool mock_capture_devices();

}  // namespace marrowlace::shell
