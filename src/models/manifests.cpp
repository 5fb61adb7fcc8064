/*
 * Turns the manifest texts compiled into the program into typed values and serves them through
 * accessors that build each value once. Each JSON parser opens a root record, descends to the
 * records it needs and copies their fields out, so a missing, mistyped or repeated key stops it
 * with a ManifestDefect. The platform table of the subject manifest is the exception: an unusable
 * member is left out instead. The AI text is parsed by two independent views, one for the picture
 * tools and one for text recognition. The character list is plain lines, looked up by recogniser
 * class.
 */
#include "models/manifests.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "models/manifest_reader.h"
#include "models/manifest_texts.h"

namespace marrowlace::models {

namespace {

ai::Entry read_entry(const ManifestRecord& r) {
  // The values follow the member order of ai::Entry. A braced list is evaluated from left to
  // right, so with several faults the first in this order is the one reported.
  return {r.string("file"),    r.string("sha256"),   r.count("bytes"),
          r.strings("inputs"), r.strings("outputs"), r.string("license")};
}

face::ModelEntry read_face_entry(const ManifestRecord& r) {
  return {r.string("file"), r.string("sha256"), r.count("inputSize"), r.count("anchors")};
}

// The member of the runtime table, when it reads as a RuntimeEntry; a
// member that does not is no defect of the manifest.
std::optional<RuntimeEntry> read_runtime_member(const ManifestText& text, const nlohmann::json& value,
                                                ManifestPath path) {
  // Covers a value that is no object, a repeated key inside it, and a missing or non-string `file`
  // or `sha256`.
  try {
    const ManifestRecord r(text, value, std::move(path));
    return RuntimeEntry{r.string("file"), r.string("sha256")};
  } catch (const ManifestDefect&) {
    return std::nullopt;
  }
}

// Builds a process-wide value on first use; a defect leaves it unbuilt, so
// the next access parses again and stops the same way.
template <typename T, typename Parse>
T built(std::string_view text, std::string_view sentence, Parse parse) {
  try {
    return parse(text);
  } catch (const ManifestDefect& e) {
    // Puts the text's sentence before the fault, as in "resources/face/MANIFEST.json is valid:
    // models.full: missing key "anchors"".
    throw ManifestDefect(std::string(sentence) + ": " + e.what());
  }
}

}  // namespace

// The cases must keep the order of the fields in Models, which is the tool index. The reference
// points into this manifest and is valid as long as the manifest is.
const ai::Entry& ai::Manifest::entry(std::size_t tool) const {
  switch (tool) {
    case 0:
      return models.select_encoder;
    case 1:
      return models.select_decoder;
    case 2:
      return models.outline;
    case 3:
      return models.upscale;
    case 4:
      return models.remove_object;
    default:
      throw std::logic_error("no AI tool " + std::to_string(tool));
  }
}

voice_model::Manifest parse_voice_manifest(std::string_view text) {
  const ManifestText parsed(text);
  // The root record is a temporary, but `model` refers to `parsed` and its tree rather than to
  // that record, so `parsed` has to live until the fields are copied.
  const auto model = ManifestRecord(parsed, parsed.root(), {}).record("model");
  return {{model.string("file"), model.string("sha256"), model.count("bytes")}};
}

ai::Manifest parse_ai_manifest(std::string_view text) {
  const ManifestText parsed(text);
  const auto models = ManifestRecord(parsed, parsed.root(), {}).record("models");
  return {{read_entry(models.record("selectEncoder")), read_entry(models.record("selectDecoder")),
           read_entry(models.record("outline")), read_entry(models.record("upscale")),
           read_entry(models.record("removeObject"))}};
}

OcrManifest parse_ocr_manifest(std::string_view text) {
  const ManifestText parsed(text);
  // Reads just the two recognition entries, so a fault inside a picture tool's entry does not stop
  // this view; a key repeated directly in "models" stops both.
  const auto models = ManifestRecord(parsed, parsed.root(), {}).record("models");
  return {{read_entry(models.record("ocrDetection")), read_entry(models.record("ocrRecognitionEn"))}};
}

face::Manifest parse_face_manifest(std::string_view text) {
  const ManifestText parsed(text);
  const ManifestRecord root(parsed, parsed.root(), {});
  const auto models = root.record("models");
  const auto outputs = root.record("outputs");
  return {{read_face_entry(models.record("full")), read_face_entry(models.record("short"))},
          root.string("input"),
          {outputs.string("regressors"), outputs.string("scores")}};
}

namespace {

// A channel scaling written on the pixel scale (0 to 255), as models' makers
// give it: three means and three deviations above zero.
subject::ChannelScaling read_channel_scaling(const ManifestRecord& model) {
  // A missing list or one holding something other than numbers already throws here, with its own
  // path in the message.
  const auto mean = model.numbers("mean");
  const auto deviation = model.numbers("deviation");
  // The sizes are checked first because the loop below indexes three elements of each. A deviation
  // is a divisor, so zero is refused along with negative values.
  const bool usable = mean.size() == 3 && deviation.size() == 3 &&
                      std::ranges::all_of(mean, [](double v) { return std::isfinite(v); }) &&
                      std::ranges::all_of(deviation, [](double v) { return std::isfinite(v) && v > 0; });
  if (!usable) throw ManifestDefect("model: expected three means and three deviations above zero");
  subject::ChannelScaling scaling;
  for (std::size_t c = 0; c < 3; ++c) {
    // Brings the pixel scale to 0 to 1, dividing in double before narrowing to float: 123.675 /
    // 255 gives 0.485.
    scaling.mean[c] = static_cast<float>(mean[c] / 255.0);
    scaling.deviation[c] = static_cast<float>(deviation[c] / 255.0);
  }
  return scaling;
}

}  // namespace

subject::Manifest parse_subject_manifest(std::string_view text) {
  const ManifestText parsed(text);
  const ManifestRecord root(parsed, parsed.root(), {});
  const auto model = root.record("model");
  subject::Manifest manifest{
      {model.string("file"), model.string("sha256"), model.count("bytes"), model.count("inputSize"),
       model.string("input"), model.string("output"), read_channel_scaling(model)},
      {}};
  // Taken as a bare tree because a record would throw for a table that is no object or that names
  // a platform twice. The "runtime" key itself is still required.
  const auto& runtime = root.tree("runtime");
  if (runtime.is_object()) {
    for (const auto& [key, value] : runtime.items()) {
      // A platform named twice is ambiguous: neither pin counts.
      if (parsed.repeats({"runtime"}, key)) continue;
      if (auto entry = read_runtime_member(parsed, value, {"runtime", key}))
        manifest.runtime.emplace(key, std::move(*entry));
    }
  }
  return manifest;
}

std::vector<std::string> parse_character_list(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    // A carriage return is dropped just before a line feed: "a\r\nb" gives "a" and "b", while a
    // final "b\r" with no line feed keeps it.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // After a final line feed nothing is left and the loop ends, which is why no empty last line
    // appears.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

const voice_model::Manifest& VOICE_MANIFEST() {
  // Initialising a local static is thread-safe in C++: threads arriving together wait for one to
  // finish. If the parser throws, the static stays unbuilt and the next call tries again.
  static const auto value = built<voice_model::Manifest>(
      texts::voice_manifest, "resources/voice/MANIFEST.json is valid", parse_voice_manifest);
  return value;
}

const ai::Manifest& AI_MANIFEST() {
  static const auto value =
      built<ai::Manifest>(texts::ai_manifest, "resources/ai/MANIFEST.json is valid", parse_ai_manifest);
  return value;
}

const OcrManifest& OCR_MANIFEST() {
  // Parses the AI text a second time under its own sentence, so the message tells which view
  // failed.
  static const auto value = built<OcrManifest>(
      texts::ai_manifest, "resources/ai/MANIFEST.json has ocrDetection/ocrRecognitionEn", parse_ocr_manifest);
  return value;
}

const face::Manifest& FACE_MANIFEST() {
  static const auto value =
      built<face::Manifest>(texts::face_manifest, "resources/face/MANIFEST.json is valid", parse_face_manifest);
  return value;
}

const subject::Manifest& SUBJECT_MANIFEST() {
  static const auto value = built<subject::Manifest>(
      texts::subject_manifest, "resources/subject/MANIFEST.json is valid", parse_subject_manifest);
  return value;
}

const std::vector<std::string>& OCR_CHARACTERS() {
  static const auto value = parse_character_list(texts::ocr_characters);
  return value;
}

std::optional<RuntimeEntry> runtime_entry(const subject::Manifest& manifest, std::string_view platform_key) {
  // The map's transparent comparison lets the string_view be looked up without building a string.
  const auto found = manifest.runtime.find(platform_key);
  if (found == manifest.runtime.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string_view> ocr_character(std::size_t recogniser_class) {
  const auto& characters = OCR_CHARACTERS();
  // Zero must be turned away before the subtraction, which would wrap around. With 6,624 lines,
  // class 6624 is the last one and 6625 gives nothing.
  if (recogniser_class == 0 || recogniser_class > characters.size()) return std::nullopt;
  // The view points into the list built once for the process, so callers may keep it while the
  // program runs.
  return characters[recogniser_class - 1];
}

}  // namespace marrowlace::models
