#pragma once
// The ONNX Runtime library that the build fetched, and its pin.

#include <filesystem>

#include "models/runtime/runtime_loader.h"
#include "models/runtime/runtime_test_paths.h"

namespace marrowlace::models {

inline std::filesystem::path fetched_runtime_folder() { return MARROWLACE_TEST_ONNXRUNTIME_DIR; }

inline RuntimeEntry fetched_runtime_entry() { return {"libonnxruntime.so.1", MARROWLACE_TEST_ONNXRUNTIME_SHA256}; }

}  // namespace marrowlace::models
