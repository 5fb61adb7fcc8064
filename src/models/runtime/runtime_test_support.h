#pragma once
// The ONNX Runtime library that the build fetched, and its pin.

#include <filesystem>

#include "base/testing/beside_program.h"
#include "models/runtime/runtime_loader.h"

namespace marrowlace::models {

inline std::filesystem::path fetched_runtime_folder() { return beside_program(MARROWLACE_TEST_ONNXRUNTIME_DIR); }

inline RuntimeEntry fetched_runtime_entry() { return {"libonnxruntime.so.1", MARROWLACE_TEST_ONNXRUNTIME_SHA256}; }

}  // namespace marrowlace::models
