#pragma once
// Text recognition: one line of printed text read from a small picture. The
// detector marks where the text lies, the recogniser reads that area at a
// height of 48 and a greedy CTC decoding turns its scores into the text and
// a confidence. Both models stay loaded in `OcrState` until the release.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/manifests.h"
#include "models/picture_request.h"
#include "models/runtime/session.h"
#include "ocr/ocr_state.h"

namespace marrowlace::ocr {

// What a request answers: the emitted characters and the mean probability
// of their classes (0 when there are none).
struct OcrText {
  std::string text;
  float confidence = 0;
};

// The pixels the recogniser reads, in picture coordinates.
struct TextArea {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const TextArea&) const = default;
};

// Where a request finds what it loads.
struct OcrSetup {
  // The program's resource folder, or why there is none; its `subject`
  // sub-folder holds the runtime, its `ai` sub-folder the models.
  std::function<models::ModelResult<std::filesystem::path>()> resource_folder;
  models::OcrModels models;
  std::span<const std::string> characters;
  // Makes sure the runtime is loaded, given the `subject` folder.
  std::function<models::ModelResult<const models::OnnxRuntime*>(const std::filesystem::path&)> runtime;
};

inline constexpr std::uint32_t kRecogniserHeight = 48;
// The widest recogniser input: a picture of 3000 × 1 would otherwise ask for
// 144,000 columns.
inline constexpr std::uint32_t kRecogniserWidthCap = 3200;
// A detector value of at least this marks text.
inline constexpr float kTextThreshold = 0.3F;

// A side rounded up to a multiple of 32, at least 32.
std::uint32_t detector_side(std::uint32_t side);

// The detector's 3 × H' × W' input: each pixel's red, green and blue
// normalised with the detector's means and deviations; the padding beyond
// the picture is white.
std::vector<float> detector_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// The area to read from the detector's H' × W' map of a width × height
// picture: the bounding box of the values of at least 0.3, widened on every
// side by box area × 1.5 / box perimeter (the detector marks a shrunk core
// of the text), cut to the picture. Without such values the whole picture.
TextArea text_area(std::span<const float> map, std::uint32_t map_width, std::uint32_t map_height, std::uint32_t width,
                   std::uint32_t height);

// The recogniser's input width for an area: 48 × width / height rounded,
// at least 8, at most kRecogniserWidthCap.
std::uint32_t recogniser_width(const TextArea& area);

// The recogniser's 3 × 48 × T input: the area sampled at the nearest pixel,
// each channel as (v / 255 − 0.5) × 2.
std::vector<float> recogniser_input(std::span<const std::uint8_t> rgba, std::uint32_t width, const TextArea& area,
                                    std::uint32_t columns);

// Greedy CTC decoding of `steps` rows of `classes` scores. A row that is
// already a distribution (every score in 0 … 1, summing to 1 within 1e-3) is
// taken as it is, any other row through a softmax; scores that are not
// numbers are passed over and never win (a row of nothing else is a blank).
// Class 0 is the blank, class k ≤ characters.size() is characters[k − 1];
// a class past the list emits nothing and counts nothing.
OcrText decode_text(std::span<const float> scores, std::size_t steps, std::size_t classes,
                    std::span<const std::string> characters);

// Reads the entry's pinned file from `model_folder` (cap 64 MiB), makes sure
// the runtime is loaded and builds the session. Failures are "unavailable":
// the reader's texts, the runtime's stored failure, or "OCR model {name}
// could not be opened: {e}".
models::ModelResult<models::Session> load_ocr_model(const std::filesystem::path& runtime_folder,
                                                    const std::filesystem::path& model_folder,
                                                    const models::ai::Entry& entry, std::string_view name, int threads,
                                                    const OcrSetup& setup);

// The body of `ocr_read_text_crop` after its request has been read: detects,
// then reads, each model under its own lock, loading it when its slot is
// empty. A request that fails after loading leaves the models loaded.
models::ModelResult<OcrText> read_text(OcrState& state, const OcrSetup& setup, const models::PictureRequest& picture);

// `ocr_release`: empties the detector's slot, then the recogniser's, each
// waiting for a run under way.
void release_ocr(OcrState& state);

}  // namespace marrowlace::ocr
