#pragma once
// What the tests of the model jobs share: a resource folder holding the
// family's model sub-folder, the fetched runtime as a job's setup loads it,
// and a picture half black, half white.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "models/picture_request.h"
#include "models/runtime/runtime_test_support.h"
#include "models/runtime/test_folder.h"

namespace marrowlace::models {

// A side × side picture: the left half black, the right half white.
inline PictureRequest half_black(std::uint32_t job, std::uint32_t side) {
  PictureRequest request{job, side, side, {}};
  for (std::uint32_t y = 0; y < side; ++y) {
    for (std::uint32_t x = 0; x < side; ++x) {
      const std::uint8_t v = x < side / 2 ? 0 : 255;
      request.bytes.insert(request.bytes.end(), {v, v, v, 255});
    }
  }
  return request;
}

// The runtime of a job's setup: the fetched library, whatever folder is given.
inline ModelResult<const OnnxRuntime*> fetched_runtime(const std::filesystem::path&) {
  return ensure_runtime(fetched_runtime_folder());
}

// A fresh resource folder with the `family` sub-folder the models go in.
class ResourceFolder : public TestFolder {
 public:
  explicit ResourceFolder(const std::string& family) { std::filesystem::create_directories(path() / family); }

  // The resource folder look-up of a job's setup.
  std::function<ModelResult<std::filesystem::path>()> lookup() const {
    return [this]() -> ModelResult<std::filesystem::path> { return path(); };
  }
};

}  // namespace marrowlace::models
