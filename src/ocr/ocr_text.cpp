/*
 * Reads a line of text in two model runs. The picture is normalised and padded for the detector,
 * whose map is reduced to one rectangle; that rectangle is resampled for the recogniser, whose
 * scores are decoded into characters. `read_text` drives the whole path and checks each model's
 * output size before the helpers index into it. The sessions live in the shared state, so a
 * session is loaded, used and released only under its slot's lock.
 */
#include "ocr/ocr_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <numeric>
#include <optional>

#include "base/diagnostics.h"
#include "models/job_slot.h"
#include "models/runtime/pinned_file.h"

namespace marrowlace::ocr {

namespace {

using models::ModelError;
using models::ModelResult;

// In the order red, green, blue, on channels already scaled to 0 … 1; a red value of 255 becomes
// (1 − 0.485) / 0.229, about 2.25.
constexpr float kMean[3] = {0.485F, 0.456F, 0.406F};
constexpr float kDeviation[3] = {0.229F, 0.224F, 0.225F};

// The session of a slot, loaded now when the slot is empty. Called with the
// slot's lock held; a failed load leaves the slot empty.
ModelResult<const models::Session*> loaded(std::optional<models::Session>& slot, const OcrSetup& setup,
                                           const std::filesystem::path& resources, const models::ai::Entry& entry,
                                           std::string_view name) {
  // The pointer refers into the slot itself, so it is good only while the caller keeps the lock: a
  // release resets the slot.
  if (slot) return &*slot;
  const int threads = models::model_thread_count();
  const auto start = std::chrono::steady_clock::now();
  auto session = load_ocr_model(resources / "subject", resources / "ai", entry, name, threads, setup);
  if (!session) {
    diagnostic("OCR model " + std::string(name) + " unavailable: " + session.error().message);
    return session.error();
  }
  diagnostic("OCR model " + std::string(name) + " loaded in " + std::to_string(models::milliseconds_since(start)) +
             " ms (" + std::to_string(threads) + " threads)");
  slot.emplace(std::move(session).value());
  return &*slot;
}

// Gives text such as "[1, 40, 97]" for the error message about a wrong output size.
std::string shape_text(const std::vector<std::int64_t>& shape) {
  std::string text = "[";
  for (std::size_t i = 0; i < shape.size(); ++i) text += (i ? ", " : "") + std::to_string(shape[i]);
  return text + "]";
}

// Every score of the row in 0 … 1 and their sum 1 within 1e-3.
bool is_distribution(std::span<const float> row) {
  double sum = 0;
  for (const float v : row) {
    // Written as a negation so that a NaN, which fails both comparisons, is refused too.
    if (!(v >= 0.0F && v <= 1.0F)) return false;
    sum += v;
  }
  return std::fabs(sum - 1.0) <= 1e-3;
}

// The default is class 0, the blank, so an empty choice emits nothing.
struct StepChoice {
  std::size_t best = 0;
  float probability = 0;
};

// The best class of one row (the last one on ties) and its probability.
StepChoice choose(std::span<const float> row) {
  // A second softmax over probabilities would flatten them and lower the confidence, so such a row
  // is used directly.
  if (is_distribution(row)) {
    StepChoice choice;
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (row[k] >= choice.probability) choice = {k, row[k]};
    }
    return choice;
  }
  // Softmax relative to the largest score: every exponent is then at most 0 and cannot overflow.
  // For the row 1000, 1001 the terms are about 0.368 and 1, so class 1 wins with 1 / 1.368, about
  // 0.73.
  float top = -INFINITY;
  for (const float v : row) {
    if (!std::isnan(v)) top = std::max(top, v);
  }
  if (std::isnan(top) || top == -INFINITY) return {};  // nothing to choose: a blank
  float sum = 0;
  float best_e = -1;
  std::size_t best = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (std::isnan(row[k])) continue;
    const float e = std::exp(row[k] - top);
    sum += e;
    // At least, not greater, so the later class wins a tie, as in the branch for distributions.
    if (e >= best_e) {
      best_e = e;
      best = k;
    }
  }
  return {best, best_e / std::max(sum, 1e-9F)};
}

}  // namespace

// 32 stays 32, 33 becomes 64, and 0 is lifted to 32.
std::uint32_t detector_side(std::uint32_t side) { return std::max<std::uint32_t>(32, (side + 31) / 32 * 32); }

// The picture holds four interleaved bytes a pixel, while the result holds three whole planes one
// after the other; the fourth byte is not read. Padding is added only on the right and at the
// bottom, so map positions remain picture positions.
std::vector<float> detector_input(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  const std::size_t padded_w = detector_side(width);
  const std::size_t padded_h = detector_side(height);
  const std::size_t plane = padded_w * padded_h;
  std::vector<float> input(3 * plane);
  for (std::size_t c = 0; c < 3; ++c) {
    const float white = (1.0F - kMean[c]) / kDeviation[c];
    float* out = input.data() + c * plane;
    for (std::size_t y = 0; y < padded_h; ++y) {
      for (std::size_t x = 0; x < padded_w; ++x) {
        // The bounds are tested before `rgba` is indexed, as padded positions have no pixel behind
        // them.
        out[y * padded_w + x] =
            y < height && x < width
                ? (static_cast<float>(rgba[4 * (y * width + x) + c]) / 255.0F - kMean[c]) / kDeviation[c]
                : white;
      }
    }
  }
  return input;
}

TextArea text_area(std::span<const float> map, std::uint32_t map_width, std::uint32_t map_height, std::uint32_t width,
                   std::uint32_t height) {
  // The box starts inside out, with left beyond right, and the first marked value sets it right;
  // if it is still inverted after the loop, nothing was marked.
  std::uint32_t left = map_width;
  std::uint32_t top = map_height;
  std::uint32_t right = 0;
  std::uint32_t bottom = 0;
  for (std::uint32_t y = 0; y < map_height; ++y) {
    for (std::uint32_t x = 0; x < map_width; ++x) {
      // The negated comparison also skips NaN values.
      if (!(map[std::size_t{y} * map_width + x] >= kTextThreshold)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (left > right) return {0, 0, width, height};
  const auto box_w = static_cast<float>(right - left + 1);
  const auto box_h = static_cast<float>(bottom - top + 1);
  // A box of 40 × 10 grows by 400 × 1.5 / 100 = 6 on each side, so columns 10 … 49 become 4 … 55.
  const auto grow = static_cast<std::uint32_t>(std::ceil(box_w * box_h * 1.5F / (2.0F * (box_w + box_h))));
  // These are unsigned, so subtracting more than there is would wrap to a huge number.
  left = left > grow ? left - grow : 0;
  top = top > grow ? top - grow : 0;
  right = std::min(map_width - 1, right + grow);
  bottom = std::min(map_height - 1, bottom + grow);
  // The map may reach past the picture into the padding, so the box is cut again. In a picture 50
  // wide, columns 4 … 55 give a width of 52, cut to 50 here and to 46 below, where the left edge
  // is taken into account. The minimum of 1 keeps the later divisions by the area's height sound.
  TextArea area{std::min(width - 1, left), std::min(height - 1, top), std::min(width, right - left + 1),
                std::min(height, bottom - top + 1)};
  area.height = std::max<std::uint32_t>(1, std::min(area.height, height - area.top));
  area.width = std::max<std::uint32_t>(1, std::min(area.width, width - area.left));
  return area;
}

// An area of 100 × 20 gives 240 columns; one of 2 × 48 would give 2 and is raised to 8. The area's
// height must not be 0.
std::uint32_t recogniser_width(const TextArea& area) {
  const float columns = std::round(static_cast<float>(kRecogniserHeight) * static_cast<float>(area.width) /
                                   static_cast<float>(area.height));
  return static_cast<std::uint32_t>(std::clamp(columns, 8.0F, static_cast<float>(kRecogniserWidthCap)));
}

std::vector<float> recogniser_input(std::span<const std::uint8_t> rgba, std::uint32_t width, const TextArea& area,
                                    std::uint32_t columns) {
  const std::size_t plane = std::size_t{kRecogniserHeight} * columns;
  std::vector<float> input(3 * plane);
  const auto source = [](std::uint32_t i, std::uint32_t out, std::uint32_t in) {
    // Maps the centre of an output cell back to the source and rounds down. Shrinking 96 to 48
    // reads positions 0, 2, 4 and so on; enlarging 24 to 48 starts at -0.25, which the clamp lifts
    // to 0 before the cast to unsigned. The upper clamp keeps the position inside the area.
    const float at = (static_cast<float>(i) + 0.5F) * static_cast<float>(in) / static_cast<float>(out) - 0.5F;
    return static_cast<std::uint32_t>(std::floor(std::clamp(at, 0.0F, static_cast<float>(in - 1))));
  };
  for (std::uint32_t i = 0; i < kRecogniserHeight; ++i) {
    const std::size_t row = area.top + source(i, kRecogniserHeight, area.height);
    for (std::uint32_t j = 0; j < columns; ++j) {
      const std::size_t pixel = 4 * (row * width + area.left + source(j, columns, area.width));
      // Brings 0 to -1 and 255 to 1, and writes each channel to its own plane.
      for (std::size_t c = 0; c < 3; ++c) {
        input[c * plane + std::size_t{i} * columns + j] = (static_cast<float>(rgba[pixel + c]) / 255.0F - 0.5F) * 2.0F;
      }
    }
  }
  return input;
}

// Steps whose best classes are 3, 3, 0, 3 emit `characters[2]` twice: a repeat is merged, but the
// blank in between starts a new character. `scores` must hold at least steps × classes values,
// which `read_text` checks beforehand.
OcrText decode_text(std::span<const float> scores, std::size_t steps, std::size_t classes,
                    std::span<const std::string> characters) {
  OcrText answer;
  if (classes < 2) return answer;  // a single class is the blank alone
  std::size_t previous = 0;
  float confidence = 0;
  std::size_t emitted = 0;
  for (std::size_t step = 0; step < steps; ++step) {
    const auto [best, probability] = choose(scores.subspan(step * classes, classes));
    if (best == 0) {
      previous = 0;
      continue;
    }
    if (best == previous) continue;
    // Remembered before the list check, so a class past the list also separates two equal
    // characters around it.
    previous = best;
    if (best > characters.size()) continue;
    answer.text += characters[best - 1];
    // Only the first step of a run of equal classes counts towards the mean.
    confidence += probability;
    ++emitted;
  }
  answer.confidence = emitted ? confidence / static_cast<float>(emitted) : 0.0F;
  return answer;
}

models::ModelResult<models::Session> load_ocr_model(const std::filesystem::path& runtime_folder,
                                                    const std::filesystem::path& model_folder,
                                                    const models::ai::Entry& entry, std::string_view name, int threads,
                                                    const OcrSetup& setup) {
  // The file is read and checked first, so a bad file is reported without asking for the runtime
  // or building a session.
  auto bytes = models::read_pinned_model(model_folder / entry.file, entry.sha256, models::kOcrModelCap);
  if (!bytes) return bytes.error();
  auto runtime = setup.runtime(runtime_folder);
  if (!runtime) return runtime.error();
  return models::create_session(*runtime.value(), bytes.value(), threads, "OCR model " + std::string(name));
}

models::ModelResult<OcrText> read_text(OcrState& state, const OcrSetup& setup, const models::PictureRequest& picture) {
  auto resources = setup.resource_folder();
  if (!resources) return models::unavailable("no resource folder: " + resources.error().message);
  const std::filesystem::path& folder = resources.value();
  // Asked for before any model is loaded because the run handle, which both runs share, is made
  // from it.
  auto runtime = setup.runtime(folder / "subject");
  if (!runtime) return runtime.error();
  auto run = models::RunHandle::create(*runtime.value());
  if (!run) return run.error();
  const models::RunHandle& handle = *run.value();
  const std::uint32_t width = picture.width;
  const std::uint32_t height = picture.height;

  // A first read loads both models: the recogniser then loads on a thread of
  // its own while the detector loads and runs, as neither needs the other.
  // Each thread holds one slot's lock at a time, as everywhere else.
  const auto load_recogniser = [&]() -> std::optional<ModelError> {
    std::lock_guard lock(state.recogniser_lock);
    auto recogniser = loaded(state.recogniser, setup, folder, setup.models.ocr_recognition_en, "ocrRecognitionEn");
    if (!recogniser) return recogniser.error();
    return std::nullopt;
  };
  // The lambda captures locals by reference. A future from `std::async` waits for its thread when
  // destroyed, and this one is declared after the captured locals, so an early return below still
  // finishes the loading before they go away.
  std::future<std::optional<ModelError>> recogniser_loading;
  {
    // Held only for the look at the slot; the new thread takes the same lock itself.
    // `std::launch::async` forces a real thread, where the default policy might put the work off
    // until `get`.
    std::lock_guard lock(state.recogniser_lock);
    if (!state.recogniser) recogniser_loading = std::async(std::launch::async, load_recogniser);
  }

  TextArea area;
  {
    // Held through both load and run, so a release cannot remove the session while it is in use.
    std::lock_guard lock(state.detector_lock);
    auto detector = loaded(state.detector, setup, folder, setup.models.ocr_detection, "ocrDetection");
    if (!detector) return detector.error();
    const models::Session& session = *detector.value();
    const std::uint32_t map_w = detector_side(width);
    const std::uint32_t map_h = detector_side(height);
    // Batch, channels, height, width: the order in which `detector_input` lays out its planes.
    const models::FloatTensor input{{1, 3, map_h, map_w}, detector_input(picture.bytes, width, height)};
    if (session.output_names().empty()) return models::failed("detector has no output");
    auto output = session.run(session.input_names().at(0), input, session.output_names()[0], handle);
    if (!output) return output.error();
    const auto& map = output.value().values;
    // `text_area` indexes the map without bounds checks, so a map of another size has to stop
    // here.
    const std::size_t expected = std::size_t{map_w} * map_h;
    if (map.size() != expected) {
      return models::failed("detector answered " + std::to_string(map.size()) + " values, expected " +
                            std::to_string(expected));
    }
    area = text_area(map, map_w, map_h, width, height);
  }

  // Waited for before the recogniser's lock is taken: the loading thread needs that lock, and
  // waiting while holding it would never end. The future is valid only if a load was started
  // above.
  if (recogniser_loading.valid()) {
    if (auto failure = recogniser_loading.get()) return *std::move(failure);
  }
  // Loaded above unless a release emptied the slot since, which loads it again.
  std::lock_guard lock(state.recogniser_lock);
  auto recogniser = loaded(state.recogniser, setup, folder, setup.models.ocr_recognition_en, "ocrRecognitionEn");
  if (!recogniser) return recogniser.error();
  const models::Session& session = *recogniser.value();
  const std::uint32_t columns = recogniser_width(area);
  const models::FloatTensor input{{1, 3, kRecogniserHeight, columns},
                                  recogniser_input(picture.bytes, width, area, columns)};
  if (session.output_names().empty()) return models::failed("recognizer has no output");
  auto output = session.run(session.input_names().at(0), input, session.output_names()[0], handle);
  if (!output) return output.error();
  const auto& [shape, values] = output.value();
  // Without dimensions `max_element` would return the end iterator, which is dereferenced next.
  if (shape.empty()) return models::failed("recognizer output has no dimensions");
  // The largest dimension is taken as the class count and the product of the others as the steps:
  // [1, 40, 97] means 40 steps of 97 classes. Negative dimensions count as 0.
  const auto largest = std::ranges::max_element(shape);
  const auto classes = static_cast<std::size_t>(std::max<std::int64_t>(0, *largest));
  std::size_t steps = 1;
  for (auto it = shape.begin(); it != shape.end(); ++it) {
    if (it != largest) steps *= static_cast<std::size_t>(std::max<std::int64_t>(0, *it));
  }
  steps = std::max<std::size_t>(steps, 1);
  // Guarantees that every row `decode_text` slices lies within the values.
  if (values.size() != classes * steps) {
    return models::failed("recognizer answered " + std::to_string(values.size()) + " values, expected " +
                          std::to_string(classes * steps) + " (" + shape_text(shape) + ")");
  }
  return decode_text(values, steps, classes, setup.characters);
}

void release_ocr(OcrState& state) {
  {
    // The inner scope gives this lock back before the next one is taken, so a long recogniser run
    // does not block the detector's slot as well.
    std::lock_guard lock(state.detector_lock);
    state.detector.reset();
  }
  std::lock_guard lock(state.recogniser_lock);
  state.recogniser.reset();
}

}  // namespace marrowlace::ocr
